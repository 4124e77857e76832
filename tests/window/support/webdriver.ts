import { createServer } from 'node:net';
import { poll } from './poll.ts';
import { start, stop, type Started } from './processes.ts';

/** A free TCP port on the loopback interface. */
export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address !== null ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

export interface Driver {
  readonly url: string;
  readonly process: Started;
  close(): Promise<void>;
}

/** Starts WebKitWebDriver and waits until it answers. */
export async function startDriver(env: NodeJS.ProcessEnv): Promise<Driver> {
  const port = await freePort();
  const driver = start('WebKitWebDriver', [`--port=${port}`], env);
  const url = `http://127.0.0.1:${port}`;
  try {
    await poll('WebKitWebDriver to answer', async () => {
      const response = await fetch(`${url}/status`, { signal: AbortSignal.timeout(2000) });
      return response.ok ? true : undefined;
    });
  } catch (error) {
    await stop(driver);
    throw error;
  }
  return { url, process: driver, close: () => stop(driver) };
}

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

/** One WebDriver session with our program as the browser. */
export class Session {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  /** A session takes about half a second; a program that does not allow automation hangs it, hence the timeout. */
  static async create(driver: Driver, binary: string, args: string[]): Promise<Session> {
    const body = {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    };
    const value = await send(`${driver.url}/session`, 'POST', body, 30_000);
    const { sessionId } = value as { sessionId: string };
    return new Session(`${driver.url}/session/${sessionId}`, sessionId);
  }

  command(method: 'GET' | 'POST' | 'DELETE', path: string, body?: unknown, timeoutMs = 15_000) {
    return send(`${this.base}${path}`, method, body, timeoutMs);
  }

  navigate(url: string) {
    return this.command('POST', '/url', { url });
  }

  async currentUrl(): Promise<string> {
    return (await this.command('GET', '/url')) as string;
  }

  async execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return (await this.command('POST', '/execute/sync', { script, args })) as T;
  }

  /** The text of the first element matching the CSS selector, or undefined when there is none. */
  async textOf(selector: string): Promise<string | undefined> {
    return this.execute<string | undefined>(
      'const e = document.querySelector(arguments[0]); return e ? e.textContent : undefined;',
      [selector],
    );
  }

  async windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return (await this.command('GET', '/window/rect')) as {
      x: number;
      y: number;
      width: number;
      height: number;
    };
  }

  async close(): Promise<void> {
    await send(this.base, 'DELETE', undefined, 15_000);
  }
}

async function send(
  url: string,
  method: string,
  body: unknown,
  timeoutMs: number,
): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const json = (await response.json()) as { value: unknown };
  if (!response.ok) {
    const failure = json.value as { error?: string; message?: string };
    throw new WebDriverError(failure.error ?? String(response.status), failure.message ?? '');
  }
  return json.value;
}
