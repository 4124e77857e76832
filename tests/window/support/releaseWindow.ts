import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hostBinary, requireBinary, WINDOW_TITLE } from './binaries.ts';
import { livedIn, makeTestHome, type TestHome } from './home.ts';
import { KeyboardWindow } from './keyboard.ts';
import { poll } from './poll.ts';
import { start, stopAll, type Started } from './processes.ts';
import { screenshotColours, startXSession, windowOfProcess, type XSession } from './x11.ts';

/**
 * A home a desktop session has lived in, with its download folder and one script in
 * `dialogues/`, and the session's runtime folder outside it, as on a desktop (/run/user/<uid>).
 */
export interface DesktopHome {
  readonly home: TestHome;
  readonly runtime: string;
  /** The script's path, to pick in the file dialog. */
  readonly dialogue: string;
  remove(): void;
}

export function makeDesktopHome(fileName: string, script: string): DesktopHome {
  const home = makeTestHome();
  mkdirSync(home.downloads);
  livedIn(home);
  mkdirSync(join(home.home, 'dialogues'));
  const dialogue = join(home.home, 'dialogues', fileName);
  writeFileSync(dialogue, script);
  const runtime = mkdtempSync(join(tmpdir(), 'kvx-window-runtime-'));
  return {
    home,
    runtime,
    dialogue,
    remove: () => {
      home.remove();
      rmSync(runtime, { recursive: true, force: true });
    },
  };
}

/** The release build in its own X session, its page painted and worked with real keys. */
export interface ReleaseWindow {
  readonly xsession: XSession;
  readonly program: Started;
  readonly app: KeyboardWindow;
}

/** Starts the release build with `desktop` as its home and waits until its page paints. */
export async function startReleaseWindow(desktop: DesktopHome): Promise<ReleaseWindow> {
  requireBinary(hostBinary);
  const xsession = await startXSession();
  try {
    const program = start(hostBinary, [], {
      ...xsession.env,
      ...desktop.home.env,
      XDG_STATE_HOME: join(desktop.home.home, '.local', 'state'),
      XDG_RUNTIME_DIR: desktop.runtime,
    });
    const id = await windowOfProcess(xsession, program.pid, WINDOW_TITLE);
    await poll(
      'the page to paint',
      async () => ((await screenshotColours(xsession, id)) > 50 ? true : undefined),
      { timeoutMs: 30_000, intervalMs: 250 },
    );
    return { xsession, program, app: new KeyboardWindow(xsession, id) };
  } catch (error) {
    await stopAll();
    await xsession.close();
    throw error;
  }
}
