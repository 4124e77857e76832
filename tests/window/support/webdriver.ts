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

/**
 * Starts WebKitWebDriver and waits until it answers. A `launcher` (a command and its arguments)
 * runs the driver, and with it the program, as `launcher... WebKitWebDriver --port=N`.
 */
export async function startDriver(
  env: NodeJS.ProcessEnv,
  launcher: readonly string[] = [],
): Promise<Driver> {
  const port = await freePort();
  const [command, ...args] = [...launcher, 'WebKitWebDriver', `--port=${port}`];
  const driver = start(command!, args, env);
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

/** The key under which WebDriver hands out element references. */
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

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

  /** The first element matching the CSS selector; fails with "no such element" when there is none. */
  async find(selector: string): Promise<string> {
    return elementId(
      await this.command('POST', '/element', { using: 'css selector', value: selector }),
    );
  }

  /** The button whose text, trimmed, is exactly `caption`. */
  async findButton(caption: string): Promise<string> {
    const xpath = `//button[normalize-space(.)=${xpathLiteral(caption)}]`;
    return elementId(await this.command('POST', '/element', { using: 'xpath', value: xpath }));
  }

  /**
   * WebKitWebDriver scrolls only the document into view, and ours never scrolls: the page's
   * panels do. So the element is brought into view inside its panel first.
   */
  private async reveal(element: string): Promise<void> {
    await this.execute("arguments[0].scrollIntoView({ block: 'center', inline: 'nearest' });", [
      { [ELEMENT_KEY]: element },
    ]);
  }

  /** A real click: the pointer pressed and released on the element's centre. */
  async click(element: string): Promise<void> {
    await this.reveal(element);
    await this.command('POST', `/element/${element}/click`, {});
  }

  /** A real click, pressed and released at this point of the viewport. */
  async clickAt(x: number, y: number): Promise<void> {
    await this.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', x, y, origin: 'viewport' },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
  }

  /** Types into the element; for a file input, `text` is the path of the file to pick. */
  async sendKeys(element: string, text: string): Promise<void> {
    await this.reveal(element);
    await this.command('POST', `/element/${element}/value`, { text });
  }

  async clear(element: string): Promise<void> {
    await this.reveal(element);
    await this.command('POST', `/element/${element}/clear`, {});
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

function elementId(value: unknown): string {
  const id = (value as Record<string, unknown> | null)?.[ELEMENT_KEY];
  if (typeof id !== 'string') throw new Error(`not an element reference: ${JSON.stringify(value)}`);
  return id;
}

/** An XPath string literal for any text, quotes included. */
function xpathLiteral(text: string): string {
  if (!text.includes("'")) return `'${text}'`;
  if (!text.includes('"')) return `"${text}"`;
  return `concat(${text
    .split("'")
    .map((part) => `'${part}'`)
    .join(`, "'", `)})`;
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
