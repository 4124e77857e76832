import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, normalize } from 'node:path';
import { CONTENT_SECURITY_POLICY } from './contentSecurityPolicy.ts';

/**
 * Serves a built page folder the way the native host does: a path, then path + ".html",
 * then path + "/index.html", then the page itself for anything unknown; every response carries
 * the host's Content-Security-Policy.
 */
export async function startPageServer(
  distDir: string,
): Promise<{ url: string; close: () => Promise<void> }> {
  const root = normalize(distDir);
  const server: Server = createServer((request, response) => {
    void (async () => {
      let path = decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname);
      if (path.endsWith('/')) path = path.slice(0, -1);
      const candidate = path === '' ? 'index.html' : path.slice(1);
      for (const name of [
        candidate,
        `${candidate}.html`,
        `${candidate}/index.html`,
        'index.html',
      ]) {
        const file = normalize(join(root, name));
        if (!file.startsWith(root)) continue;
        try {
          const body = await readFile(file);
          response.writeHead(200, {
            'Content-Type': contentType(name),
            'Content-Security-Policy': CONTENT_SECURITY_POLICY,
          });
          response.end(body);
          return;
        } catch {
          // next candidate
        }
      }
      response.writeHead(404);
      response.end();
    })();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no server address');
  return {
    url: `http://127.0.0.1:${address.port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

function contentType(name: string): string {
  if (name.endsWith('.css')) return 'text/css';
  if (name.endsWith('.js')) return 'text/javascript';
  return 'text/html';
}
