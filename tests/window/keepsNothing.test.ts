import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { snapshotTree, treeChanges, type FolderTree } from './support/folderTree.ts';
import { processesOf, type TestHome } from './support/home.ts';
import { KeyboardWindow, NPC_LINE_POINT } from './support/keyboard.ts';
import { poll } from './support/poll.ts';
import { exitOf, stopAll, type Started } from './support/processes.ts';
import { makeDesktopHome, startReleaseWindow, type DesktopHome } from './support/releaseWindow.ts';
import { closeWindow, type XSession } from './support/x11.ts';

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

let desktop: DesktopHome | undefined;
let home: TestHome;
let before: FolderTree;
let xsession: XSession | undefined;
let program: Started;
let app: KeyboardWindow;

beforeAll(async () => {
  desktop = makeDesktopHome('ferry.npd', SCRIPT);
  home = desktop.home;
  before = snapshotTree(home.home);
  ({ xsession, program, app } = await startReleaseWindow(desktop));
});

afterAll(async () => {
  await stopAll();
  await xsession?.close();
  desktop?.remove();
});

describe('a run of the program', () => {
  test('that loads through the file dialog, edits, exports and closes leaves the home as it was, but for the export', async () => {
    await app.keys('Tab', 'Tab', 'Return'); // NEW DIALOGUE, LOAD DIALOGUE
    await app.pickInDialog(desktop!.dialogue);

    // Into the NPC line of the editor in the 800 x 600 window. On a busy
    // machine the page may take the click for the export before the key: edit and export again
    // until the export holds the edit.
    const edited = `NPCText "Two coins for the crossing.${ADDED_MARK}`;
    await poll(
      'an export with the edit',
      async () => {
        await app.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y);
        await app.keys('ctrl+End', ADDED_KEY);
        await new Promise((resolve) => setTimeout(resolve, 2000));
        return (await app.exportByKeyboard(home.downloads)).includes(edited) ? true : undefined;
      },
      { timeoutMs: 90_000, intervalMs: 0 },
    );
    const exports = readdirSync(home.downloads);
    expect(exports.every((name) => /^dialogue( \(\d+\))?\.npd$/.test(name))).toBe(true);

    await closeWindow(app.xsession, app.id);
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
