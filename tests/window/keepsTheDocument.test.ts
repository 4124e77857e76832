import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { shownMenuEntries, startSessionBus, type SessionBus } from './support/accessibility.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import { processesOf } from './support/home.ts';
import {
  clickButton,
  openStartPage,
  START_PAGE,
  typeOver,
  valueOf,
  waitForEditorAt,
} from './support/page.ts';
import { holdsFor, poll } from './support/poll.ts';
import { windowGeometry, windowsTitled, x } from './support/x11.ts';

// Nothing in the real window throws the document away: no key, no mouse button and no entry of
// the engine's context menu reloads the page or steps back to an earlier one.

const TYPED = 'Typed by hand, kept by the page';
const SECOND_PAGE = `${START_PAGE}?second`;

let bus: SessionBus;
let app: AutomatedApp;
let appWindow: string;
let program: number;
const busBefore = process.env.DBUS_SESSION_BUS_ADDRESS;

beforeAll(async () => {
  // The program reaches the accessibility bus through the session bus it inherits.
  bus = await startSessionBus();
  process.env.DBUS_SESSION_BUS_ADDRESS = bus.env.DBUS_SESSION_BUS_ADDRESS;
  app = await startAutomatedApp({ apiKey: '' });
  program = await poll('the program', () =>
    processesOf(app.home, { except: [app.driver.process.pid] }).find(
      (pid) => readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'kvx-novaro',
    ),
  );
  // Two pages in the history, so that "back" would have somewhere to go.
  await openStartPage(app.session);
  await app.session.navigate(SECOND_PAGE);
  await clickButton(app.session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(app.session, 'root');
  await typeOver(app.session, '#line', TYPED);
  appWindow = (await windowsTitled(app.xsession, WINDOW_TITLE))[0]!;
});

afterAll(async () => {
  await app?.close();
  await bus?.close();
  if (busBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
  else process.env.DBUS_SESSION_BUS_ADDRESS = busBefore;
});

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Marks the page: a reload or another page loses the mark. */
async function markThePage(): Promise<void> {
  await app.session.execute('window.__kvxMark = "still here";');
}

/** The mark, the address and the typed line, as the page has them now. */
async function pageState() {
  return {
    mark: await app.session.execute<string | undefined>('return window.__kvxMark;'),
    address: await app.session.currentUrl(),
    line: await valueOf(app.session, '#line'),
  };
}
const UNCHANGED = { mark: 'still here', address: SECOND_PAGE, line: TYPED };

/** The window's point at this spot of the page, for the X tools. */
async function screenPoint(dx: number, dy: number): Promise<[string, string]> {
  const area = await windowGeometry(app.xsession, appWindow);
  return [String(area.x + Math.round(dx)), String(area.y + Math.round(dy))];
}

/** The centre of the first element matching `selector`, in the page's coordinates. */
async function centreOf(selector: string): Promise<{ x: number; y: number }> {
  return app.session.execute(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: box.x + Math.min(box.width / 2, 40), y: box.y + Math.min(box.height / 2, 12) };`,
    [selector],
  );
}

/** The visible top-level windows: the program's own and, while one is open, its popup menu. */
async function visibleWindows(): Promise<string[]> {
  const out = await x(app.xsession, 'xdotool', ['search', '--onlyvisible', '--name', '.']).catch(
    () => '',
  );
  return out.split('\n').filter(Boolean);
}

/** Closes whatever menu or chooser is open, and waits until only the program's window shows. */
async function closePopups(): Promise<void> {
  for (let attempt = 0; attempt < 5 && (await visibleWindows()).length > 1; attempt++) {
    await x(app.xsession, 'xdotool', ['key', 'Escape']);
    await pause(300);
  }
  expect(await visibleWindows()).toEqual([appWindow]);
}

/** A right click at this point of the page, with no menu open before it. */
async function rightClickAt(point: { x: number; y: number }): Promise<void> {
  await closePopups();
  await x(app.xsession, 'xdotool', ['windowactivate', '--sync', appWindow]);
  await x(app.xsession, 'xdotool', ['mousemove', ...(await screenPoint(point.x, point.y))]);
  await x(app.xsession, 'xdotool', ['click', '3']);
}

describe('the document stays', () => {
  test.each([
    ['F5'],
    ['ctrl+r'],
    ['ctrl+shift+r'],
    ['ctrl+F5'],
    ['alt+Left'],
    ['alt+Right'],
    ['BackSpace'],
    ['XF86Back'],
    ['XF86Forward'],
    ['XF86Reload'],
    ['XF86Refresh'],
  ])('when %s is pressed outside a field', async (key) => {
    await markThePage();
    await app.session.execute('document.activeElement?.blur();');
    await x(app.xsession, 'xdotool', ['windowactivate', '--sync', appWindow]);
    await x(app.xsession, 'xdotool', ['key', key]);
    await pause(800);
    expect(await pageState()).toEqual(UNCHANGED);
  });

  test.each([
    ['location.reload()', 'location.reload();'],
    ['history.back()', 'history.back();'],
  ])('when the page itself asks for %s', async (_what, script) => {
    await markThePage();
    await app.session.execute(script);
    await pause(1500);
    expect(await pageState()).toEqual(UNCHANGED);
  });

  test.each([['8'], ['9']])('when mouse button %s (back, forward) is pressed', async (button) => {
    await markThePage();
    const title = await centreOf('.header-content');
    await x(app.xsession, 'xdotool', ['mousemove', ...(await screenPoint(title.x, title.y))]);
    await x(app.xsession, 'xdotool', ['click', button]);
    await pause(800);
    expect(await pageState()).toEqual(UNCHANGED);
  });
});

/** The entries of the menu the program shows now, once it shows one. */
const menuEntries = () =>
  poll('the menu to show its entries', async () => {
    const entries = await shownMenuEntries(bus, program);
    return entries.length > 0 ? entries : undefined;
  });

const LEAVING = /back|forward|stop|reload|inspect|open|download|save|link|image|learn/i;

describe("the engine's context menu", () => {
  test.each([
    ['the title', '.header-content h1'],
    ['the sidebar', '.sidebar h3'],
    ['the chart', '.visualizer-wrapper h3'],
    ['a label', 'label[for="line"]'],
  ])(
    'does not open on %s, where it had only Back, Forward, Stop and Reload',
    async (_where, selector) => {
      await markThePage();
      await rightClickAt(await centreOf(selector));
      expect(await holdsFor(1500, async () => (await visibleWindows()).length === 1)).toBe(true);
      expect(await shownMenuEntries(bus, program)).toEqual([]);
      await closePopups();
      expect(await pageState()).toEqual(UNCHANGED);
    },
  );

  test('opens in a text field with the editing entries only', async () => {
    await markThePage();
    await rightClickAt(await centreOf('#line'));
    const entries = await menuEntries();
    expect(entries).toEqual(expect.arrayContaining(['Cut', 'Copy', 'Paste', 'Select All']));
    expect(entries.filter((entry) => LEAVING.test(entry))).toEqual([]);
    await closePopups();

    expect(await pageState()).toEqual(UNCHANGED);
  });
});
