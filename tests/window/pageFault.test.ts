import { execFile } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterEach, describe, expect, test } from 'vitest';
import { generateDialogue } from '../../bench/documentInputs.ts';
import { cpuTicks, processTree, TICKS_PER_SECOND } from '../../bench/processCpu.ts';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { snapshotTree, treeChanges } from './support/folderTree.ts';
import { processesOf, type TestHome } from './support/home.ts';
import { KeyboardWindow, NPC_LINE_POINT } from './support/keyboard.ts';
import { holdsFor, poll } from './support/poll.ts';
import { exitOf, stopAll, type Started } from './support/processes.ts';
import {
  makeDesktopHome,
  startReleaseWindow,
  type DesktopHome,
  type ReleaseWindow,
} from './support/releaseWindow.ts';
import { CHECKPOINT_SCRIPT } from './support/sampleDialogue.ts';
import { closeWindow, screenshotWindow } from './support/x11.ts';

// The page's process ended from outside, as a crash or the system's out-of-memory killer ends
// it: the window loads the page again by itself and offers the dialogue that was in hand. Run
// on the release build, worked with real keys; WebDriver's session would die with the process.
// Text is read back through the clipboard.

const RECOVERED = 'The editor restarted after a fault. Your dialogue was recovered.';
const RESUME = '[ RESUME DIALOGUE ]';
const GIVEN_UP = 'it failed too often, the page is not loaded again';

const run = promisify(execFile);
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface Run extends ReleaseWindow {
  desktop: DesktopHome;
  home: TestHome;
}
let desktop: DesktopHome | undefined;
let started: ReleaseWindow | undefined;

afterEach(async () => {
  await stopAll();
  await started?.xsession.close();
  desktop?.remove();
  desktop = undefined;
  started = undefined;
});

async function startProgram(fileName = 'checkpoint.npd', script = CHECKPOINT_SCRIPT): Promise<Run> {
  desktop = makeDesktopHome(fileName, script);
  started = await startReleaseWindow(desktop);
  return { ...started, desktop, home: desktop.home };
}

/** The page processes of our program: WebKit's web processes among its descendants (the
 * sandbox puts bubblewrap in between). */
function webProcessesOf(pid: number): number[] {
  return processTree(pid).filter((child) => {
    try {
      const stat = readFileSync(`/proc/${child}/stat`, 'utf8');
      return stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).startsWith('WebKitWebProces');
    } catch {
      return false; // ended meanwhile
    }
  });
}

/**
 * Ends the one page process as the out-of-memory killer does, once it has been running for a
 * while; returns its pid. (Ended in its first moments, before it has told WebKit its pid, the
 * engine's launcher aborts the whole program: a page that dies that early is not what this
 * tests.)
 */
async function killPage(program: Started, notPid?: number): Promise<number> {
  const pid = await poll('a page process', () => {
    const pids = webProcessesOf(program.pid).filter((p) => p !== notPid);
    return pids.length === 1 ? pids[0] : undefined;
  });
  await pause(1500);
  process.kill(pid, 'SIGKILL');
  return pid;
}

/**
 * The page's text, as select-all and copy put it on the clipboard, and when it was copied (the
 * page showed that text by then; reading the clipboard back takes a while longer).
 */
async function pageText(app: KeyboardWindow): Promise<{ text: string; copiedAt: number }> {
  await app.clickTitle();
  await app.keys('ctrl+a', 'ctrl+c');
  const copiedAt = Date.now();
  const { stdout } = await run('xclip', ['-o', '-selection', 'clipboard'], {
    env: app.xsession.env,
    timeout: 5000,
  });
  await app.clickTitle(); // drops the selection again
  return { text: stdout, copiedAt };
}

/**
 * Opens the script through the file dialog, waits for the editor on its root and adds "!" to the
 * root's line.
 */
async function openAndEdit(app: KeyboardWindow, desktop: DesktopHome): Promise<void> {
  await app.keys('Tab', 'Tab', 'Return'); // NEW DIALOGUE, LOAD DIALOGUE
  await app.pickInDialog(desktop.dialogue);
  await editorOnRoot(app);
  await app.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y); // the NPC line
  await app.keys('ctrl+End', 'exclam');
}

/** Waits until the editor shows the root node (a large document takes seconds to open). */
async function editorOnRoot(app: KeyboardWindow): Promise<void> {
  await poll(
    'the editor on the root node',
    async () => ((await pageText(app)).text.includes('Node: root') ? true : undefined),
    { timeoutMs: 90_000, intervalMs: 500 },
  );
}

/** The root's NPC line in a script written by the editor. */
function rootLine(script: string): string {
  const line = /^Node "root"\n(?:.*\n){3}NPCText "(.*)"$/m.exec(script)?.[1];
  if (line === undefined) throw new Error('the script has no root line');
  return line;
}

// The copy is taken once edits have paused for a second. From the end of that second to the copy
// kept, bench/recoveryCopy.ts measured in this window, on two cores busy with other work: about
// 10 ms for a small script, 1 to 3 s for 20,000 nodes. The page says nothing when it has kept
// it, so the wait after the export covers the pause and the slowest copy seen, twice over.
const SIZES = [
  {
    size: 'the checkpoint script',
    fileName: 'checkpoint.npd',
    script: () => CHECKPOINT_SCRIPT,
    copyWaitMs: 2000,
  },
  {
    size: '20,000 nodes',
    fileName: 'outpost.npd',
    script: () => writeDialogueScript(generateDialogue(20_000)),
    copyWaitMs: 8000,
  },
];

describe('a page process that dies', () => {
  test.each(SIZES)(
    '$size: comes back within 5 s with the dialogue in hand: resume and export give the same bytes, and the home stays as it was',
    async ({ fileName, script, copyWaitMs }) => {
      const opened = script();
      const { desktop, home, program, app } = await startProgram(fileName, opened);
      const before = snapshotTree(home.home);
      await openAndEdit(app, desktop);
      const edited = `NPCText "${rootLine(opened)}!"\n`;
      const exported = await poll(
        'an export with the edit',
        async () => {
          const text = await app.exportByKeyboard(home.downloads);
          return text.includes(edited) ? text : undefined;
        },
        { timeoutMs: 60_000, intervalMs: 0 },
      );
      await pause(copyWaitMs);

      await killPage(program);
      const killedAt = Date.now();
      const { text, copiedAt } = await poll(
        'the front page with the recovery line',
        async () => {
          const shown = await pageText(app);
          return shown.text.includes(RECOVERED) && shown.text.includes(RESUME) ? shown : undefined;
        },
        { timeoutMs: 20_000, intervalMs: 200 },
      );
      const seconds = (copiedAt - killedAt) / 1000;
      console.log(`front page with the recovery line ${seconds.toFixed(1)} s after the kill`);
      expect(seconds).toBeLessThan(5);
      // The line stands above the menu.
      expect(text.indexOf(RECOVERED)).toBeLessThan(text.indexOf(RESUME));
      expect(program.output()).toContain(
        "the page's process ended unexpectedly; loading the page again",
      );

      await app.clickTitle();
      await app.keys('Tab', 'Return'); // RESUME DIALOGUE
      await editorOnRoot(app);
      const again = await app.exportByKeyboard(home.downloads);
      expect(again).toBe(exported);

      await closeWindow(app.xsession, app.id);
      expect(await exitOf(program, 15_000)).toBe(0);
      await poll('the web processes to end', () =>
        processesOf(home).length === 0 ? true : undefined,
      );
      const exports = readdirSync(home.downloads);
      expect(treeChanges(before, snapshotTree(home.home))).toEqual(
        [
          'changed Saved dialogues',
          ...exports.map((name) => `added ${join('Saved dialogues', name)}`),
        ].sort(),
      );
    },
    // Opening, exporting twice and resuming 20,000 nodes in a software-painted window.
    360_000,
  );

  test('four times within a minute ends on a plain message, idle, and closing exits 0', async () => {
    const { xsession, program, app } = await startProgram();
    const said = (error: unknown) => {
      throw new Error(`${(error as Error).message}; the program said: ${program.output()}`);
    };
    let killed: number | undefined;
    for (let fault = 1; fault <= 4; fault++) {
      killed = await killPage(program, killed);
      if (fault < 4) {
        await poll(`the page back after fault ${fault}`, () =>
          program.output().split('loading the page again').length > fault ? true : undefined,
        ).catch(said);
      }
    }
    await poll('the host to give up', () =>
      program.output().includes(GIVEN_UP) ? true : undefined,
    ).catch(said);
    // No page process is started again, and nothing keeps the program busy.
    expect(await holdsFor(3000, async () => webProcessesOf(program.pid).length === 0)).toBe(true);
    const ticks = cpuTicks([program.pid]);
    await pause(3000);
    const percent = ((cpuTicks([program.pid]) - ticks) / TICKS_PER_SECOND / 3) * 100;
    console.log(`the program after giving up: ${percent.toFixed(1)} % of one core`);
    expect(percent).toBeLessThan(5);
    if (process.env.KVX_FAULT_SCREENSHOT)
      await screenshotWindow(xsession, app.id, process.env.KVX_FAULT_SCREENSHOT);

    await closeWindow(xsession, app.id);
    expect(await exitOf(program, 15_000)).toBe(0);
  });
});
