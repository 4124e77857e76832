// Bundles the script tool `kvx-npd` (ui/cli/main.ts and the page's document code it uses) into
// one file that runs on Node.js 18 and newer: build/kvx-npd, executable.
// Run: node scripts/build-cli.mjs [OUT]
import { chmod, mkdir, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const out = resolve(process.argv[2] ?? join(root, 'build', 'kvx-npd'));

await build({
  entryPoints: [join(root, 'ui', 'cli', 'main.ts')],
  outfile: out,
  bundle: true,
  platform: 'node',
  // Debian 12's own Node.js.
  target: 'node18',
  format: 'cjs',
  banner: { js: '#!/usr/bin/env node' },
  legalComments: 'none',
  logLevel: 'warning',
});
await chmod(out, 0o755);
// The bundle is CommonJS; the project's package.json says "module" for everything under it.
await mkdir(dirname(out), { recursive: true });
await writeFile(join(dirname(out), 'package.json'), '{ "type": "commonjs" }\n');
console.log(out);
