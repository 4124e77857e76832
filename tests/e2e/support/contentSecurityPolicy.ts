import { readFileSync } from 'node:fs';

/**
 * The Content-Security-Policy the native host sends with every page response, from the same
 * file: directive lines joined with "; ", comments and blank lines left out.
 */
export const CONTENT_SECURITY_POLICY = readFileSync('src/lib/content_security_policy.txt', 'utf8')
  .split('\n')
  .map((line) => line.trim())
  .filter((line) => line !== '' && !line.startsWith('#'))
  .join('; ');
