import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDialogueScript, type DialogueFile } from '../../ui/document/index.ts';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { makeTestHome, type TestHome } from './support/home.ts';
import { KeyboardWindow } from './support/keyboard.ts';
import { poll } from './support/poll.ts';
import { start, stopAll } from './support/processes.ts';
import {
  screenshotColours,
  screenshotWindow,
  startXSession,
  windowOfProcess,
  type XSession,
} from './support/x11.ts';

// A writer's day in the release window by keyboard alone (X key presses, no automation): a
// conversation written where the keyboard lands, Ctrl+S, a test played by number keys through
// both branches with Back and Restart, Exit, and Ctrl+O with the platform's file dialog. What
// the page holds is read from its exports. The steps share the window and run in order.
// KVX_SCREENSHOTS=<folder> keeps pictures of the player, the filtered start list and the
// reaction list.

const ROOT_LINE = 'Halt! Who goes there?';
const FIRST_TEXT = 'A traveller.';
const FIRST_LINE = 'Welcome, traveller.';
const SECOND_TEXT = 'Ask me again.';
const INN = 'NPCName "Innkeeper"\n\nNode "inn"\n{\nNPCText "A room?"\n}\n';
const GATE = 'NPCName "Gatekeeper"\n\nNode "gate"\n{\nNPCText "Halt."\n}\n';

let xsession: XSession;
let home: TestHome;
let app: KeyboardWindow;
let appWindow: string;
let firstExport = '';
const exported: string[] = [];

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

beforeAll(async () => {
  requireBinary(hostBinary);
  home = makeTestHome();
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

/** Key presses with a moment for the page to follow each step. */
async function keys(...names: string[]): Promise<void> {
  await app.keys(...names);
  await pause(150);
}

async function type(text: string): Promise<void> {
  await app.type(text);
  await pause(150);
}

/** Ctrl+S, and the document of the new download. */
async function save(): Promise<DialogueFile> {
  const before = new Set(existsSync(home.downloads) ? readdirSync(home.downloads) : []);
  await keys('ctrl+s');
  const path = await poll('the export', () => {
    const added = existsSync(home.downloads)
      ? readdirSync(home.downloads).filter((name) => !before.has(name))
      : [];
    const found = added.length === 1 ? join(home.downloads, added[0]!) : undefined;
    return found !== undefined && readFileSync(found).length > 0 ? found : undefined;
  });
  const text = readFileSync(path, 'utf8');
  exported.push(path);
  return parseDialogueScript(text);
}

/** The window, or the whole screen with `root` (a list that pops up is a window of its own). */
async function picture(name: string, of: 'window' | 'root' = 'window'): Promise<void> {
  const folder = process.env.KVX_SCREENSHOTS;
  if (folder === undefined) return;
  mkdirSync(folder, { recursive: true });
  await screenshotWindow(xsession, of === 'root' ? 'root' : appWindow, join(folder, `${name}.png`));
}

const responsesOf = (file: DialogueFile, id: string) =>
  file.tree.get(id)?.options.map((option) => [option.playertext, option.linkto]);

describe("a writer's day in the real window, keyboard alone", () => {
  let firstTarget = '';

  test('New, the line, Add Response typed over at once, a jump, Link Response, Ctrl+S', async () => {
    await keys('Tab', 'Return'); // [ NEW DIALOGUE ]: the keyboard lands in the line
    await keys('ctrl+a');
    await type(ROOT_LINE);
    await keys('Tab', 'Tab', 'Tab', 'Tab', 'Return'); // AI, notes, WTG, Add Response
    await type(FIRST_TEXT); // over the selected "New player response..."
    await keys('Tab', 'Return'); // JUMP TO: the new node, the keyboard in its line
    await keys('ctrl+a');
    await type(FIRST_LINE);
    // Back, before [ Rename ], [ Undo ] and the node's operations (Delete, Duplicate, Copy,
    // Paste).
    await keys(...Array<string>(7).fill('shift+Tab'), 'Return');
    // Back at the root; the line has the keyboard again. Link Response comes after the card:
    // AI, notes, WTG, the card's text, JUMP TO, Int Check, reaction, notes, Remove, Up, Down, Add.
    await keys(...Array<string>(13).fill('Tab'), 'Return');
    await type('root');
    await keys('Return');
    await type(SECOND_TEXT); // the linked response's text has the keyboard at once

    const file = await save();
    firstExport = readFileSync(exported.at(-1)!, 'utf8');
    expect(file.tree.get('root')?.line).toBe(ROOT_LINE);
    const responses = responsesOf(file, 'root')!;
    firstTarget = responses[0]![1]!;
    expect(responses).toEqual([
      [FIRST_TEXT, firstTarget],
      [SECOND_TEXT, 'root'],
    ]);
    expect(file.tree.get(firstTarget)?.line).toBe(FIRST_LINE);
  });

  test('the reaction field lists the reactions in use, and keeps free text', async () => {
    // From the second response's text back to the first card's reaction, past its Down, Up,
    // Remove and notes.
    await keys(...Array<string>(5).fill('shift+Tab'), 'ctrl+a');
    await type('REACTION_WARY');
    // On to the second card's reaction: notes, Remove, Up, Down, its text, JUMP TO, Int Check.
    await keys(...Array<string>(8).fill('Tab'), 'ctrl+a', 'BackSpace');
    await type('REACTION_');
    await keys('Down');
    await pause(500);
    await picture('reaction-list', 'root');
    await keys('Escape');
    const file = await save();
    expect(file.tree.get('root')?.options.map((option) => option.reaction)).toEqual([
      'REACTION_WARY',
      'REACTION_',
    ]);
  });

  test('test mode by number keys through both branches, with Back and Restart', async () => {
    await app.clickTitle();
    await keys('Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Return'); // [ Test Dialogue ]
    await type('who goes'); // the filter has the keyboard
    await picture('start-list-filtered');
    await keys('Return');
    await picture('player');
    await keys('1'); // the first branch, to its end
    await keys('Tab', 'Return'); // from "Exit Test Mode" to [ Back ]: the root again
    await keys('2'); // the second branch comes round to the root
    await keys('Return'); // the focus is on the first response again: the first branch
    await keys('Tab', 'Tab', 'Return'); // [ Restart ]: the root
    await keys('1');
    await keys('Return'); // "Exit Test Mode": the editor where the test stands

    // The keyboard is in the line of the node the test ended on.
    await keys('ctrl+End');
    await type(' (seen)');
    const file = await save();
    expect(file.tree.get(firstTarget)?.line).toBe(`${FIRST_LINE} (seen)`);
    expect(file.tree.get('root')?.line).toBe(ROOT_LINE);
  });

  test('Ctrl+O opens the file dialog in the download folder; the first export loads as typed', async () => {
    await keys('ctrl+o');
    // A bare name: the dialog opened where the exports went.
    await app.pickInDialog('dialogue.npd');
    await pause(500);
    await save();
    expect(readFileSync(exported.at(-1)!, 'utf8')).toBe(firstExport);
  });

  test('the next dialog opens in the folder of the file loaded last', async () => {
    const scripts = join(home.home, 'scripts');
    mkdirSync(scripts);
    writeFileSync(join(scripts, 'inn.npd'), INN);
    writeFileSync(join(scripts, 'gate.npd'), GATE);
    await keys('ctrl+o');
    await app.pickInDialog(join(scripts, 'inn.npd'));
    await pause(500);
    expect((await save()).metadata.get('NPCName')).toBe('Innkeeper');
    // A bare name again: found beside the file loaded last, not among the exports.
    await keys('ctrl+o');
    await app.pickInDialog('gate.npd');
    await pause(500);
    expect((await save()).metadata.get('NPCName')).toBe('Gatekeeper');
  });
});
