import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDialogueScript, writeDialogueScript } from '../../ui/document/index.ts';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { makeTestHome, type TestHome } from './support/home.ts';
import { poll } from './support/poll.ts';
import { start, stopAll } from './support/processes.ts';
import {
  screenshotColours,
  startXSession,
  windowGeometry,
  windowOfProcess,
  windowPid,
  windowsTitled,
  x,
  type XSession,
} from './support/x11.ts';

// The release build as a writer uses it: keyboard and pointer on the real window, the platform's
// own file dialog, and the download folder. No automation: WebDriver would answer file inputs
// itself and the dialog would never show.

const DIALOG_TITLE = 'Select File';

const GUARD = `NPCName "Guard"
Location "Gate"

Node "start"
notes ""
is_wtg = false
{
NPCText "Halt. Grüß Gott."
      options {
          int=6 Reaction=REACTION_NEUTRAL playertext "Let me in." linkto "2"  notes ""
              }
}

Node "2"
notes ""
is_wtg = false
{
NPCText "Fine, go on."
}
`;
const MERCHANT = `NPCName "Merchant"\n\nNode "hello"\nnotes ""\nis_wtg = false\n{\nNPCText "Buying?"\n}\n`;

let xsession: XSession;
let home: TestHome;
let appWindow: string;
let scripts: string;

/** A script as the writer would have exported it: the writer's text of what it reads as. */
const asExported = (text: string) => writeDialogueScript(parseDialogueScript(text));

beforeAll(async () => {
  requireBinary(hostBinary);
  home = makeTestHome();
  scripts = join(home.home, 'dialogues');
  mkdirSync(scripts);
  // UTF-16 with its byte-order mark: the file type says nothing about text, only the name does.
  writeFileSync(
    join(scripts, 'guard.npd'),
    Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(GUARD, 'utf16le')]),
  );
  writeFileSync(join(scripts, 'MERCHANT.NPD'), MERCHANT);
  xsession = await startXSession();
  const app = start(hostBinary, [], { ...xsession.env, ...home.env });
  appWindow = await windowOfProcess(xsession, app.pid, WINDOW_TITLE);
  await poll(
    'the page to paint',
    async () => ((await screenshotColours(xsession, appWindow)) > 50 ? true : undefined),
    { timeoutMs: 30_000, intervalMs: 250 },
  );
});

afterAll(async () => {
  await stopAll();
  await xsession?.close();
  home?.remove();
});

async function keys(...names: string[]): Promise<void> {
  await x(xsession, 'xdotool', ['windowactivate', '--sync', appWindow]);
  await x(xsession, 'xdotool', ['key', '--delay', '50', ...names]);
}

/**
 * Clicks the title block at the top of the page, which takes no focus: the next Tab then goes to
 * the first control below it, the toolbar's "[ Main Menu ]".
 */
async function clickTitle(): Promise<void> {
  const area = await windowGeometry(xsession, appWindow);
  const [cx, cy] = [area.x + Math.round(area.width / 2), area.y + 40];
  await x(xsession, 'xdotool', ['windowactivate', '--sync', appWindow]);
  // No --sync: it waits for a movement that never comes when the pointer is already there.
  await x(xsession, 'xdotool', ['mousemove', String(cx), String(cy), 'click', '1']);
}

async function dialogWindow(): Promise<string | undefined> {
  return (await windowsTitled(xsession, DIALOG_TITLE))[0];
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

const dialogClosed = async () => ((await dialogWindow()) === undefined ? true : undefined);

/**
 * Waits for the file dialog, types the path into its location field and opens the file. The
 * field completes names as they are typed and may swallow an early Return: it is pressed again
 * while the dialog stays open.
 */
async function pickInDialog(path: string): Promise<void> {
  const dialog = await poll('the file dialog', dialogWindow);
  await x(xsession, 'xdotool', ['windowactivate', '--sync', dialog]);
  await x(xsession, 'xdotool', ['key', 'ctrl+l']);
  await pause(300);
  await x(xsession, 'xdotool', ['type', '--delay', '10', path]);
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    await pause(500);
    await x(xsession, 'xdotool', ['key', 'Return']);
    const closed = await poll('the file dialog to close', dialogClosed, { timeoutMs: 3000 }).catch(
      () => false,
    );
    if (closed) return;
  }
  throw new Error(`the file dialog did not take ${path}`);
}

/** Exports through the toolbar with the keyboard and gives the text of the new download. */
async function exportByKeyboard(): Promise<string> {
  const before = new Set(existsSync(home.downloads) ? readdirSync(home.downloads) : []);
  await clickTitle();
  await keys('Tab', 'Tab', 'Tab', 'Tab', 'Return'); // Main Menu, New, Load, Export
  const saved = await poll('the export', () => {
    const added = readdirSync(home.downloads).filter((name) => !before.has(name));
    const path = added.length === 1 ? join(home.downloads, added[0]!) : undefined;
    return path !== undefined && readFileSync(path).length > 0 ? path : undefined;
  });
  return readFileSync(saved, 'utf8');
}

describe('the platform file dialog and the download folder', () => {
  test('"[ LOAD DIALOGUE (.npd) ]" opens the file dialog over the window, and the picked file loads', async () => {
    await keys('Tab', 'Tab', 'Return'); // NEW DIALOGUE, LOAD DIALOGUE
    const dialog = await poll('the file dialog', dialogWindow);
    expect(await windowPid(xsession, dialog)).toBe(await windowPid(xsession, appWindow));
    await pickInDialog(join(scripts, 'guard.npd'));

    expect(await exportByKeyboard()).toBe(asExported(GUARD));
    expect(readdirSync(home.downloads)).toEqual(['dialogue.npd']);
  });

  test('"[ Load .npd ]" opens it from the toolbar, and the picked file replaces the document', async () => {
    await clickTitle();
    await keys('Tab', 'Tab', 'Tab', 'Return'); // Main Menu, New, Load
    await pickInDialog(join(scripts, 'MERCHANT.NPD'));

    expect(await exportByKeyboard()).toBe(asExported(MERCHANT));
    expect(readdirSync(home.downloads).sort()).toEqual(['dialogue (1).npd', 'dialogue.npd']);
  });

  test('closing the dialog without a file changes nothing', async () => {
    await clickTitle();
    await keys('Tab', 'Tab', 'Tab', 'Return');
    const dialog = await poll('the file dialog', dialogWindow);
    await x(xsession, 'xdotool', ['windowactivate', '--sync', dialog]);
    await x(xsession, 'xdotool', ['key', 'Escape']);
    await poll('the file dialog to close', dialogClosed);

    expect(await exportByKeyboard()).toBe(asExported(MERCHANT));
    expect(readFileSync(join(home.downloads, 'dialogue.npd'), 'utf8')).toBe(asExported(GUARD));
  });
});
