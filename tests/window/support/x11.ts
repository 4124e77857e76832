import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { poll } from './poll.ts';
import { start, stop, type Started } from './processes.ts';

const run = promisify(execFile);

/** A private X server with openbox managing it. */
export interface XSession {
  readonly display: string;
  /** The X server's process: it does the drawing that clients send it. */
  readonly serverPid: number;
  readonly env: NodeJS.ProcessEnv;
  close(): Promise<void>;
}

/** Runs an X client tool against the session; fails after 10 s. */
export async function x(session: XSession, tool: string, args: string[]): Promise<string> {
  const { stdout } = await run(tool, args, { env: session.env, timeout: 10_000 });
  return stdout;
}

/** `screen` is WIDTHxHEIGHTxDEPTH; large windows need a large screen. */
export async function startXSession({ screen = '1280x1024x24' } = {}): Promise<XSession> {
  // Xvfb picks a free display number and writes it to the pipe given by -displayfd.
  const server = start(
    'Xvfb',
    ['-displayfd', '1', '-screen', '0', screen, '-nolisten', 'tcp'],
    { ...process.env },
    { lasting: true },
  );
  // Its complaints about displays already taken may come first, on stderr, in the same text.
  const number = await poll(
    'Xvfb to report its display',
    () => /^(\d+)\n/m.exec(server.output())?.[1],
  );
  const display = `:${number}`;
  const env: NodeJS.ProcessEnv = { ...process.env, DISPLAY: display };
  delete env.WAYLAND_DISPLAY;
  const started: Started[] = [server];
  const session: XSession = {
    display,
    serverPid: server.pid,
    env,
    close: async () => {
      for (const item of started.reverse()) await stop(item);
    },
  };
  try {
    started.push(await startWindowManager(session));
  } catch (error) {
    await session.close();
    throw error;
  }
  return session;
}

/**
 * Starts openbox and waits until it manages the screen. One that ends before it gets there
 * (it could not open the display) is started again; its own words go into the error.
 */
async function startWindowManager(session: XSession): Promise<Started> {
  for (let attempt = 1; ; attempt++) {
    const openbox = start('openbox', [], session.env, { lasting: true });
    let ended: number | string | undefined;
    void openbox.exited.then((code) => (ended = code));
    const state = await poll('openbox to manage the screen', async () => {
      if (ended !== undefined) return 'ended';
      return /Openbox/i.test(await x(session, 'wmctrl', ['-m'])) ? 'managing' : undefined;
    }).catch(async (error: unknown) => {
      await stop(openbox);
      throw new Error(`${(error as Error).message}; openbox said: ${openbox.output()}`, {
        cause: error,
      });
    });
    if (state === 'managing') return openbox;
    if (attempt === 3) throw new Error(`openbox ended (${ended}): ${openbox.output()}`);
  }
}

/** The visible top-level windows with exactly this title. */
export async function windowsTitled(session: XSession, title: string): Promise<string[]> {
  const pattern = `^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`;
  for (let attempt = 1; ; attempt++) {
    try {
      const out = await x(session, 'xdotool', ['search', '--onlyvisible', '--name', pattern]);
      return out.split('\n').filter(Boolean);
    } catch (error) {
      const { code, stderr } = error as { code?: number; stderr?: string };
      if (code === 1 && !stderr) return []; // nothing matches
      // xdotool walks the window tree and dies of BadWindow when a window closes under it:
      // the tree changed, so ask again.
      if (!stderr?.includes('BadWindow') || attempt === 5) throw error;
    }
  }
}

/** The visible window with this title that belongs to process `pid`, once it shows up. */
export async function windowOfProcess(
  session: XSession,
  pid: number,
  title: string,
  pollOptions?: { timeoutMs?: number; intervalMs?: number },
): Promise<string> {
  return poll(
    `the window of pid ${pid}`,
    async () => {
      for (const id of await windowsTitled(session, title)) {
        if ((await windowPid(session, id)) === pid) return id;
      }
      return undefined;
    },
    pollOptions,
  );
}

export async function windowPid(session: XSession, id: string): Promise<number> {
  return Number((await x(session, 'xdotool', ['getwindowpid', id])).trim());
}

/** Client-area size and position of a window, from xwininfo. */
export async function windowGeometry(
  session: XSession,
  id: string,
): Promise<{ x: number; y: number; width: number; height: number }> {
  const out = await x(session, 'xwininfo', ['-id', id]);
  const field = (name: string) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(out)?.[1]);
  return {
    x: field('Absolute upper-left X'),
    y: field('Absolute upper-left Y'),
    width: field('Width'),
    height: field('Height'),
  };
}

/** How many distinct colours a screenshot of the window holds: 1 while nothing is painted. */
export async function screenshotColours(session: XSession, id: string): Promise<number> {
  return Number((await x(session, 'import', ['-window', id, '-format', '%k', 'info:'])).trim());
}

/** The sizes of the icons in the window's _NET_WM_ICON, e.g. ["32x32"]. */
export async function windowIconSizes(session: XSession, id: string): Promise<string[]> {
  const out = await x(session, 'xprop', ['-id', id, '_NET_WM_ICON']);
  return [...out.matchAll(/Icon \((\d+) x (\d+)\)/g)].map((m) => `${m[1]}x${m[2]}`);
}

/** Closes the window the way its close button does: through the window manager. */
export async function closeWindow(session: XSession, id: string): Promise<void> {
  await x(session, 'wmctrl', ['-i', '-c', id]);
}

/** The window as the X server shows it, as 8-bit RGB. */
export async function screenshotPixels(
  session: XSession,
  id: string,
): Promise<{ width: number; height: number; rgb: Buffer }> {
  const { width, height } = await windowGeometry(session, id);
  const { stdout } = await run('import', ['-window', id, '-depth', '8', 'rgb:-'], {
    env: session.env,
    timeout: 10_000,
    encoding: 'buffer',
    maxBuffer: width * height * 3 + 1024,
  });
  if (stdout.length !== width * height * 3)
    throw new Error(`a ${width} x ${height} screenshot came as ${stdout.length} bytes`);
  return { width, height, rgb: stdout };
}

/** Saves a PNG of the window as the X server shows it (compositing, blur and animation included). */
export async function screenshotWindow(session: XSession, id: string, file: string): Promise<void> {
  await x(session, 'import', ['-window', id, file]);
}
