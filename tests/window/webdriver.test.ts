import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  automationBinary,
  dragSourceBinary,
  requireBinary,
  WINDOW_TITLE,
} from './support/binaries.ts';
import { holdsFor, poll } from './support/poll.ts';
import { start, stopAll, type Started } from './support/processes.ts';
import { Session, startDriver, type Driver } from './support/webdriver.ts';
import {
  startXSession,
  windowGeometry,
  windowPid,
  windowsTitled,
  x,
  type XSession,
} from './support/x11.ts';

// Quotes, a backslash, the end of a script element, both line separators and a control character:
// none of them may end the literal the host writes the key into.
const TRICKY_KEY = 'k"ey\\ </script><script>alert(1)</script> \u2028 \u2029 \t é';
const START_PAGE = 'kvx://localhost/index.html';

let xsession: XSession;
let driver: Driver;
let session: Session;
let home: string;

beforeAll(async () => {
  requireBinary(automationBinary);
  home = mkdtempSync(join(tmpdir(), 'kvx-window-home-'));
  xsession = await startXSession();
  // The driver starts our program with its own environment: the key and a private home go there.
  driver = await startDriver({ ...xsession.env, HOME: home, API_KEY: TRICKY_KEY });
  session = await Session.create(driver, automationBinary, ['--automation']);
});

afterAll(async () => {
  await session?.close().catch(() => undefined);
  await driver?.close();
  await stopAll();
  await xsession?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

const frontPageHeading = () => session.textOf('.front-page-content h1');

async function openStartPage(): Promise<void> {
  await session.navigate(START_PAGE);
  await poll('the front page', async () => ((await frontPageHeading()) ? true : undefined));
  // A mark that survives only as long as this very page does.
  await session.execute('window.__kvxMark = "still here";');
}

const stillOnStartPage = async () =>
  (await session.currentUrl()) === START_PAGE &&
  (await session.execute<string | undefined>('return window.__kvxMark;')) === 'still here';

describe('the window driven through WebKitWebDriver', () => {
  test('serves the page on its own origin and shows the front page heading', async () => {
    await openStartPage();
    expect(await frontPageHeading()).toBe('Welcome to the KVX');
    expect(await session.execute<string>('return document.title;')).toBe(WINDOW_TITLE);
    expect(await session.execute<string>('return location.origin;')).toBe('kvx://localhost');
    expect(await session.execute<boolean>('return isSecureContext;')).toBe(true);
  });

  test('has an 800 x 600 window', async () => {
    const rect = await session.windowRect();
    expect({ width: rect.width, height: rect.height }).toEqual({ width: 800, height: 600 });
  });

  test('hands the page the API key before the page runs, exactly as given', async () => {
    await openStartPage();
    expect(await session.execute('return globalThis.__KVX_CONFIG__;')).toEqual({
      apiKey: TRICKY_KEY,
    });
    // The page's own first script saw it too: no alert from the key, one config object.
    expect(await session.execute('return Object.keys(globalThis.__KVX_CONFIG__);')).toEqual([
      'apiKey',
    ]);
  });

  test.each(['/editor', '/front_page', '/assets/', '/index'])(
    'a view name path %s still serves the page',
    async (path) => {
      await session.navigate(`kvx://localhost${path}`);
      await poll(`the page at ${path}`, async () =>
        (await frontPageHeading()) ? true : undefined,
      );
      expect(await frontPageHeading()).toBe('Welcome to the KVX');
    },
  );

  test.each([
    ['another origin', 'https://example.com/'],
    ['a local file', 'file:///etc/hostname'],
    ['a look-alike host', 'kvx://localhost.example.com/index.html'],
  ])('a navigation to %s leaves the page in place', async (_name, target) => {
    await openStartPage();
    await session.execute('location.href = arguments[0];', [target]);
    expect(await holdsFor(1500, stillOnStartPage)).toBe(true);
  });

  test('a data: link with a download name is saved as a file and the page stays', async () => {
    await openStartPage();
    await session.execute(`
      const link = document.createElement('a');
      link.href = 'data:text/plain;charset=utf-8,' + encodeURIComponent('NPCName: Narrator\\n');
      link.download = 'dialogue.npd';
      link.click();`);
    // No XDG download folder is configured in this home: browsers fall back to ~/Downloads.
    const saved = join(home, 'Downloads', 'dialogue.npd');
    await poll('the download to be saved', () =>
      existsSync(saved) && readFileSync(saved, 'utf8').length > 0 ? true : undefined,
    );
    expect(readFileSync(saved, 'utf8')).toBe('NPCName: Narrator\n');
    expect(await stillOnStartPage()).toBe(true);
  });

  test('a file dropped on the window never reaches the page and does not navigate', async () => {
    requireBinary(dragSourceBinary);
    await openStartPage();
    await session.execute(`
      window.__kvxDragEvents = [];
      for (const type of ['dragenter', 'dragover', 'drop'])
        window.addEventListener(type, (event) => window.__kvxDragEvents.push(event.type), true);`);
    const file = join(home, 'dropped.npd');
    writeFileSync(file, 'NPCName: Dropped\n');
    const source = start(dragSourceBinary, [`file://${file}`], xsession.env);
    await dragOntoApp(source);
    expect(await holdsFor(1500, stillOnStartPage)).toBe(true);
    expect(await session.execute('return window.__kvxDragEvents;')).toEqual([]);
  });

  test('ending the session closes the window and ends the program', async () => {
    const [windowId] = await windowsTitled(xsession, WINDOW_TITLE);
    if (windowId === undefined) throw new Error('no window to close');
    const pid = await windowPid(xsession, windowId);
    await session.close();
    await poll('the window to close', async () =>
      (await windowsTitled(xsession, WINDOW_TITLE)).length === 0 ? true : undefined,
    );
    await poll('the program to end', () => (existsSync(`/proc/${pid}`) ? undefined : true));
  });
});

/**
 * Drags the source's label into the middle of the app window with the real pointer. Simulated drags
 * miss now and then, so it tries again until the source says a drag began and ended.
 */
async function dragOntoApp(source: Started): Promise<void> {
  const sourceWindow = await poll(
    'the drag source window',
    async () => (await windowsTitled(xsession, 'kvx drag source'))[0],
  );
  const [appWindow] = await windowsTitled(xsession, WINDOW_TITLE);
  if (appWindow === undefined) throw new Error('the app window is gone');
  const from = await windowGeometry(xsession, sourceWindow);
  const to = await windowGeometry(xsession, appWindow);
  const start = { x: from.x + from.width / 2, y: from.y + from.height / 2 };
  const end = { x: to.x + to.width / 2, y: to.y + to.height / 2 };
  for (let attempt = 1; attempt <= 5; attempt += 1) {
    const endsBefore = source.output().split('drag-end').length;
    await x(xsession, 'xdotool', ['mousemove', '--sync', String(start.x), String(start.y)]);
    await x(xsession, 'xdotool', ['mousedown', '1']);
    for (let step = 1; step <= 10; step += 1) {
      const px = Math.round(start.x + ((end.x - start.x) * step) / 10);
      const py = Math.round(start.y + ((end.y - start.y) * step) / 10);
      await x(xsession, 'xdotool', ['mousemove', '--sync', String(px), String(py)]);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await x(xsession, 'xdotool', ['mouseup', '1']);
    const ended = await poll(
      'the drag to end',
      () => (source.output().split('drag-end').length > endsBefore ? true : undefined),
      { timeoutMs: 3000 },
    ).catch(() => false);
    if (ended && source.output().includes('drag-begin')) return;
  }
  throw new Error(`no drag happened after 5 attempts: ${source.output()}`);
}
