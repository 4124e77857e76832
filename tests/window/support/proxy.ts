import { createServer, type Socket } from 'node:net';

/** A web proxy that lets nothing through and remembers where everything wanted to go. */
export interface RecordingProxy {
  /** Variables that send the program's web traffic here (WebDriver's own stays direct). */
  readonly env: NodeJS.ProcessEnv;
  /** The first line of every request so far, e.g. "CONNECT example.com:443 HTTP/1.1". */
  requests(): string[];
  close(): Promise<void>;
}

export async function startRecordingProxy(): Promise<RecordingProxy> {
  const requests: string[] = [];
  const sockets = new Set<Socket>();
  const server = createServer((socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => undefined);
    socket.once('data', (chunk) => {
      requests.push(chunk.toString('latin1').split('\r\n')[0] ?? '');
      socket.end('HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n');
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  const url = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}`;
  const direct = '127.0.0.1,localhost';
  return {
    env: {
      http_proxy: url,
      https_proxy: url,
      HTTPS_PROXY: url,
      no_proxy: direct,
      NO_PROXY: direct,
    },
    requests: () => [...requests],
    close: () =>
      new Promise<void>((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };
}
