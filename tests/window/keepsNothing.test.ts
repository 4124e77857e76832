import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { snapshotTree, treeChanges, type FolderTree } from './support/folderTree.ts';
import { livedIn, makeTestHome, processesOf, type TestHome } from './support/home.ts';
import { KeyboardWindow } from './support/keyboard.ts';
import { poll } from './support/poll.ts';
import { exitOf, start, stopAll, type Started } from './support/processes.ts';
import {
  closeWindow,
  screenshotColours,
  startXSession,
  windowOfProcess,
  type XSession,
} from './support/x11.ts';

// The program keeps no files or settings: a whole run in the release build, with the platform's
// file dialog, leaves the user's home as it was but for the exported file. The home is one a
// desktop session has lived in: GTK's file dialog creates its own folders and an empty recent-files
// list where a home lacks them (a desktop login makes them long before), so a bare home would
// measure GTK, not the program.

const SCRIPT = `NPCName "Ferryman"

Node "start"
notes ""
is_wtg = false
{
NPCText "Two coins for the crossing."
}
`;
// One key, so that a slow page cannot split the edit.
const ADDED_KEY = 'exclam';
const ADDED_MARK = '!';

let xsession: XSession;
let home: TestHome;
/** The session's runtime folder: outside the home, as on a desktop (/run/user/<uid>). */
let runtime: string;
let before: FolderTree;
let program: Started;
let app: KeyboardWindow;

beforeAll(async () => {
  requireBinary(hostBinary);
  home = makeTestHome();
  mkdirSync(home.downloads);
  livedIn(home);
  mkdirSync(join(home.home, 'dialogues'));
  writeFileSync(join(home.home, 'dialogues', 'ferry.npd'), SCRIPT);
  runtime = mkdtempSync(join(tmpdir(), 'kvx-window-runtime-'));
  before = snapshotTree(home.home);

  xsession = await startXSession();
  program = start(hostBinary, [], {
    ...xsession.env,
    ...home.env,
    XDG_STATE_HOME: join(home.home, '.local', 'state'),
    XDG_RUNTIME_DIR: runtime,
  });
  const id = await windowOfProcess(xsession, program.pid, WINDOW_TITLE);
  await poll(
    'the page to paint',
    async () => ((await screenshotColours(xsession, id)) > 50 ? true : undefined),
    { timeoutMs: 30_000, intervalMs: 250 },
  );
  app = new KeyboardWindow(xsession, id);
});

afterAll(async () => {
  await stopAll();
  await xsession?.close();
  home?.remove();
  if (runtime) rmSync(runtime, { recursive: true, force: true });
});

describe('a run of the program', () => {
  test('that loads through the file dialog, edits, exports and closes leaves the home as it was, but for the export', async () => {
    await app.keys('Tab', 'Tab', 'Return'); // NEW DIALOGUE, LOAD DIALOGUE
    await app.pickInDialog(join(home.home, 'dialogues', 'ferry.npd'));

    // Into the NPC line, which fills the top of the left panel in the 800 x 600 window. On a busy
    // machine the page may take the click for the export before the key: edit and export again
    // until the export holds the edit.
    const edited = `NPCText "Two coins for the crossing.${ADDED_MARK}`;
    await poll(
      'an export with the edit',
      async () => {
        await app.clickAt(120, 300);
        await app.keys('ctrl+End', ADDED_KEY);
        await new Promise((resolve) => setTimeout(resolve, 2000));
        return (await app.exportByKeyboard(home.downloads)).includes(edited) ? true : undefined;
      },
      { timeoutMs: 90_000, intervalMs: 0 },
    );
    const exports = readdirSync(home.downloads);
    expect(exports.every((name) => /^dialogue( \(\d+\))?\.npd$/.test(name))).toBe(true);

    await closeWindow(xsession, app.id);
    expect(await exitOf(program, 15_000)).toBe(0);
    await poll('the web processes to end', () =>
      processesOf(home).length === 0 ? true : undefined,
    );

    expect(treeChanges(before, snapshotTree(home.home))).toEqual(
      [
        'changed Saved dialogues',
        ...exports.map((name) => `added ${join('Saved dialogues', name)}`),
      ].sort(),
    );
  });
});
