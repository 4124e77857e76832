import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDialogueScript, writeDialogueScript } from '../../ui/document/index.ts';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { makeTestHome, type TestHome } from './support/home.ts';
import { KeyboardWindow } from './support/keyboard.ts';
import { poll } from './support/poll.ts';
import { start, stopAll } from './support/processes.ts';
import {
  screenshotColours,
  startXSession,
  windowOfProcess,
  windowPid,
  x,
  type XSession,
} from './support/x11.ts';

// The release build as a writer uses it: keyboard and pointer on the real window, the platform's
// own file dialog, and the download folder.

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
let app: KeyboardWindow;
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
  const program = start(hostBinary, [], { ...xsession.env, ...home.env });
  appWindow = await windowOfProcess(xsession, program.pid, WINDOW_TITLE);
  await poll(
    'the page to paint',
    async () => ((await screenshotColours(xsession, appWindow)) > 50 ? true : undefined),
    { timeoutMs: 30_000, intervalMs: 250 },
  );
  app = new KeyboardWindow(xsession, appWindow);
});

afterAll(async () => {
  await stopAll();
  await xsession?.close();
  home?.remove();
});

describe('the platform file dialog and the download folder', () => {
  test('"[ LOAD DIALOGUE (.npd) ]" opens the file dialog over the window, and the picked file loads', async () => {
    await app.keys('Tab', 'Tab', 'Return'); // NEW DIALOGUE, LOAD DIALOGUE
    const dialog = await poll('the file dialog', () => app.dialog());
    expect(await windowPid(xsession, dialog)).toBe(await windowPid(xsession, appWindow));
    await app.pickInDialog(join(scripts, 'guard.npd'));

    expect(await app.exportByKeyboard(home.downloads)).toBe(asExported(GUARD));
    expect(readdirSync(home.downloads)).toEqual(['dialogue.npd']);
  });

  test('"[ Load .npd ]" opens it from the toolbar, and the picked file replaces the document', async () => {
    await app.clickTitle();
    await app.keys('Tab', 'Tab', 'Tab', 'Return'); // Main Menu, New, Load
    await app.pickInDialog(join(scripts, 'MERCHANT.NPD'));

    expect(await app.exportByKeyboard(home.downloads)).toBe(asExported(MERCHANT));
    expect(readdirSync(home.downloads).sort()).toEqual(['dialogue (1).npd', 'dialogue.npd']);
  });

  test('closing the dialog without a file changes nothing', async () => {
    await app.clickTitle();
    await app.keys('Tab', 'Tab', 'Tab', 'Return');
    const dialog = await poll('the file dialog', () => app.dialog());
    await x(xsession, 'xdotool', ['windowactivate', '--sync', dialog]);
    await x(xsession, 'xdotool', ['key', 'Escape']);
    await poll('the file dialog to close', app.dialogClosed);

    expect(await app.exportByKeyboard(home.downloads)).toBe(asExported(MERCHANT));
    expect(readFileSync(join(home.downloads, 'dialogue.npd'), 'utf8')).toBe(asExported(GUARD));
  });
});
