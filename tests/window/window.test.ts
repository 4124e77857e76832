import { readdirSync, readFileSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { poll } from './support/poll.ts';
import { exitOf, start, stopAll, type Started } from './support/processes.ts';
import {
  closeWindow,
  screenshotColours,
  startXSession,
  windowGeometry,
  windowIconSizes,
  windowOfProcess,
  windowsTitled,
  type XSession,
} from './support/x11.ts';

let session: XSession;

beforeAll(async () => {
  requireBinary(hostBinary);
  session = await startXSession();
});

afterEach(async () => {
  // Whatever a test left running (also after a failure): the app and its web processes.
  await stopAll();
});

afterAll(async () => {
  await session?.close();
});

function launch(args: string[] = []): Started {
  return start(hostBinary, args, session.env);
}

/** The window of this process, once it is visible. */
function windowOf(app: Started): Promise<string> {
  return windowOfProcess(session, app.pid, WINDOW_TITLE);
}

describe('the main window', () => {
  test('opens titled "Cinderwake Dialogue Creator" with an 800 x 600 client area and the 32 px icon', async () => {
    const app = launch();
    const id = await windowOf(app);
    const geometry = await windowGeometry(session, id);
    expect({ width: geometry.width, height: geometry.height }).toEqual({ width: 800, height: 600 });
    expect(await windowIconSizes(session, id)).toEqual(['32x32']);
    expect(await windowsTitled(session, WINDOW_TITLE)).toHaveLength(1);
  });

  test('shows the page: a screenshot stops being blank (also when given arguments, which it ignores)', async () => {
    const app = launch(['--automation', '--anything']);
    const id = await windowOf(app);
    // The first frames are one flat colour; the page brings text, borders and glow.
    const colours = await poll(
      'the page to paint',
      async () => {
        const count = await screenshotColours(session, id);
        return count > 50 ? count : undefined;
      },
      { timeoutMs: 30_000, intervalMs: 250 },
    );
    expect(colours).toBeGreaterThan(50);
  });

  // Software GL costs about 3 s before the first frame and a core or more for the scanlines.
  test.skipIf(hasGpuRenderNode())(
    'without a GPU the page is painted without the software GL compositor',
    async () => {
      const app = launch();
      const id = await windowOf(app);
      await poll('the page to paint', async () =>
        (await screenshotColours(session, id)) > 50 ? true : undefined,
      );
      const webProcesses = descendantsOf(app.pid).filter((pid) =>
        readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces'),
      );
      expect(webProcesses).toHaveLength(1);
      // The page's process: no compositor thread, no rasteriser threads.
      const threads = threadNames(webProcesses);
      expect(threads.filter((name) => /llvmpipe|Compositor/.test(name))).toEqual([]);
    },
  );

  test('closing it through the window manager ends the process with exit code 0', async () => {
    const app = launch();
    const id = await windowOf(app);
    await closeWindow(session, id);
    expect(await exitOf(app, 15_000)).toBe(0);
    expect(await windowsTitled(session, WINDOW_TITLE)).toEqual([]);
  });

  test('a second start opens a second, independent window', async () => {
    const first = launch();
    const firstWindow = await windowOf(first);
    const second = launch();
    const secondWindow = await windowOf(second);
    expect(secondWindow).not.toBe(firstWindow);
    expect((await windowsTitled(session, WINDOW_TITLE)).sort()).toEqual(
      [firstWindow, secondWindow].sort(),
    );

    // Closing one leaves the other running.
    await closeWindow(session, firstWindow);
    expect(await exitOf(first, 15_000)).toBe(0);
    expect(await windowsTitled(session, WINDOW_TITLE)).toEqual([secondWindow]);
    await closeWindow(session, secondWindow);
    expect(await exitOf(second, 15_000)).toBe(0);
  });
});

describe('a failed start', () => {
  test('without a display it reports on stderr and exits with 101, showing no window', async () => {
    const env = { ...session.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const app = start(hostBinary, [], env);
    expect(await exitOf(app, 15_000)).toBe(101);
    expect(app.output()).toContain(
      'fatal error: error while running the application: cannot open the display\n',
    );
    expect(await windowsTitled(session, WINDOW_TITLE)).toEqual([]);
  });

  test('never writes the API key, not even when it fails', async () => {
    const env: NodeJS.ProcessEnv = { ...session.env, API_KEY: 'AIza-secret-key-do-not-print' };
    delete env.DISPLAY;
    const app = start(hostBinary, [], env);
    expect(await exitOf(app, 15_000)).toBe(101);
    expect(app.output()).not.toContain('secret');
  });
});

function hasGpuRenderNode(): boolean {
  try {
    return readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
  } catch {
    return false;
  }
}

/** The process and all processes below it. */
function descendantsOf(root: number): number[] {
  const parentOf = new Map<number, number>();
  for (const name of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // ended meanwhile
    }
  }
  const found = [root];
  for (let i = 0; i < found.length; i += 1) {
    for (const [pid, parent] of parentOf) if (parent === found[i]) found.push(pid);
  }
  return found;
}

function threadNames(pids: number[]): string[] {
  return pids.flatMap((pid) => {
    try {
      return readdirSync(`/proc/${pid}/task`).map((tid) =>
        readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim(),
      );
    } catch {
      return [];
    }
  });
}
