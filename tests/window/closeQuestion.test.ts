import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { processTree } from '../../bench/processCpu.ts';
import { parseDialogueScript } from '../../ui/document/index.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import { processesOf } from './support/home.ts';
import { KeyboardWindow, NPC_LINE_POINT } from './support/keyboard.ts';
import {
  clickButton,
  openStartPage,
  typeOver,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { holdsFor, poll } from './support/poll.ts';
import { exitOf, stopAll } from './support/processes.ts';
import {
  makeDesktopHome,
  startReleaseWindow,
  type DesktopHome,
  type ReleaseWindow,
} from './support/releaseWindow.ts';
import { closeWindow, screenshotWindow, windowsTitled } from './support/x11.ts';

// Closing the real window through the window manager while the document holds work that no
// export has written asks first; with nothing at stake it closes at once.

const QUESTION = '[role="alertdialog"]';
const STATUS = '.export-notice [role="status"]';
const LINE = 'Halt "you" </b>';
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

let app: AutomatedApp | undefined;
let desktop: DesktopHome | undefined;
let release: ReleaseWindow | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
  await stopAll();
  await release?.xsession.close();
  release = undefined;
  desktop?.remove();
  desktop = undefined;
});

async function startEditing(options: Parameters<typeof startAutomatedApp>[0] = { apiKey: '' }) {
  app = await startAutomatedApp(options);
  const { session } = app;
  await openStartPage(session);
  await clickButton(session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(session, 'root');
  await typeOver(session, '#line', LINE);
  const [id] = await windowsTitled(app.xsession, WINDOW_TITLE);
  return { ...app, id: id! };
}

const questionsShown = (a: AutomatedApp) =>
  a.session.execute<number>(`return document.querySelectorAll('${QUESTION}').length;`);
const buttonsOfQuestion = (a: AutomatedApp) =>
  a.session.execute<string[]>(
    `return [...document.querySelectorAll('${QUESTION} button')].map((b) => b.textContent);`,
  );

async function closeAndSeeQuestion(a: AutomatedApp, id: string) {
  await closeWindow(a.xsession, id);
  await poll('the close question', async () =>
    (await questionsShown(a)) === 1 ? true : undefined,
  );
}

/** The question went and the window stays, well beyond the second the host gives the page. */
async function expectQuestionGoneAndWindowKept(a: AutomatedApp) {
  await poll('the question to go', async () =>
    (await questionsShown(a)) === 0 ? true : undefined,
  );
  expect(
    await holdsFor(1500, async () => (await windowsTitled(a.xsession, WINDOW_TITLE)).length === 1),
  ).toBe(true);
}

/** The program itself (not the driver) is gone, with its web processes. */
async function programEnded(a: AutomatedApp) {
  await poll('the window to go', async () =>
    (await windowsTitled(a.xsession, WINDOW_TITLE)).length === 0 ? true : undefined,
  );
  await poll('the program to end', () =>
    processesOf(a.home, { except: [a.driver.process.pid] }).length === 0 ? true : undefined,
  );
}

describe('closing the real window', () => {
  test('an edited document asks once; "Cancel" and Escape keep the window and the work', async () => {
    const a = await startEditing();
    await closeAndSeeQuestion(a, a.id);
    expect(await buttonsOfQuestion(a)).toEqual([
      'Export and close',
      'Close without exporting',
      'Cancel',
    ]);
    expect(
      await a.session.execute<boolean>(
        `return document.activeElement.closest('${QUESTION}') !== null;`,
      ),
    ).toBe(true);
    // A second close while it shows stacks no second question, and the window stays beyond the
    // second the host gives the page.
    await closeWindow(a.xsession, a.id);
    expect(await holdsFor(2000, async () => (await questionsShown(a)) === 1)).toBe(true);

    await clickButton(a.session, 'Cancel');
    await expectQuestionGoneAndWindowKept(a);

    await closeAndSeeQuestion(a, a.id);
    await new KeyboardWindow(a.xsession, a.id).keys('Escape');
    await expectQuestionGoneAndWindowKept(a);
    expect(await valueOf(a.session, '#line')).toBe(LINE);
    expect(existsSync(a.home.downloads)).toBe(false);
  });

  test('"Export and close" writes what "[ Export .npd ]" writes, then closes', async () => {
    const a = await startEditing();
    await clickButton(a.session, '[ Export .npd ]');
    await waitForText(a.session, STATUS, `Saved dialogue.npd in ${a.home.downloads}`);
    // The same text again, typed after the export: at stake once more.
    await typeOver(a.session, '#line', `${LINE}!`);
    await typeOver(a.session, '#line', LINE);

    await closeAndSeeQuestion(a, a.id);
    await clickButton(a.session, 'Export and close');
    await programEnded(a);
    expect(readdirSync(a.home.downloads).sort()).toEqual(['dialogue (1).npd', 'dialogue.npd']);
    const fromToolbar = readFileSync(join(a.home.downloads, 'dialogue.npd'));
    expect(readFileSync(join(a.home.downloads, 'dialogue (1).npd')).equals(fromToolbar)).toBe(true);
    expect(parseDialogueScript(fromToolbar.toString('utf8')).tree.get('root')?.line).toBe(LINE);
  });

  test('"Export and close" that cannot write keeps the window with the notice', async () => {
    const a = await startEditing({ apiKey: '', home: { xdgDownloadsPath: 'blocked/Saved' } });
    const blocker = dirname(a.home.downloads);
    writeFileSync(blocker, 'not a folder\n');

    await closeAndSeeQuestion(a, a.id);
    await clickButton(a.session, 'Export and close');
    await poll('the failure notice', async () =>
      (await a.session.textOf(STATUS))?.startsWith('Export failed:') ? true : undefined,
    );
    expect(await questionsShown(a)).toBe(0);
    expect(
      await holdsFor(
        1500,
        async () => (await windowsTitled(a.xsession, WINDOW_TITLE)).length === 1,
      ),
    ).toBe(true);
    expect(await valueOf(a.session, '#line')).toBe(LINE);

    // Once the folder can be made, the next try saves the document whole and closes.
    rmSync(blocker);
    await closeAndSeeQuestion(a, a.id);
    await clickButton(a.session, 'Export and close');
    await programEnded(a);
    const saved = parseDialogueScript(readFileSync(join(a.home.downloads, 'dialogue.npd'), 'utf8'));
    expect(saved.tree.get('root')?.line).toBe(LINE);
  });

  test('a page that does not answer within a second does not hold the window open', async () => {
    const a = await startEditing();
    // The page's thread stops for good: it can neither answer nor show the question.
    await a.session.execute('setTimeout(() => { for (;;); }, 100);');
    await pause(500);
    const asked = Date.now();
    await closeWindow(a.xsession, a.id);
    await poll('the window to go', async () =>
      (await windowsTitled(a.xsession, WINDOW_TITLE)).length === 0 ? true : undefined,
    );
    console.log(`the window went ${Date.now() - asked} ms after the close request`);
    await programEnded(a);
  });

  test('"Close without exporting" ends the program with exit code 0 and writes nothing', async () => {
    desktop = makeDesktopHome('unused.npd', '');
    release = await startReleaseWindow(desktop);
    const { program, app: window } = release;
    await window.keys('Tab', 'Return'); // NEW DIALOGUE
    await pause(1500);
    // Into the NPC line of the editor in the 800 x 600 window.
    await window.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y);
    await window.keys('exclam');
    await pause(1000);

    await closeWindow(window.xsession, window.id);
    // The page says work is at stake: the host keeps the window beyond the second it waits.
    expect(await holdsFor(2500, async () => program.child.exitCode === null)).toBe(true);
    // The question has the focus on "Export and close"; the next button closes without.
    await window.keys('Tab', 'Return');
    expect(await exitOf(program, 15_000)).toBe(0);
    expect(existsSync(desktop.home.downloads) ? readdirSync(desktop.home.downloads) : []).toEqual(
      [],
    );
  });

  test('by keyboard, "Export and close" saves what "[ Export .npd ]" saved and ends with exit code 0', async () => {
    desktop = makeDesktopHome('unused.npd', '');
    release = await startReleaseWindow(desktop);
    const { program, app: window } = release;
    const { downloads } = desktop.home;
    await window.keys('Tab', 'Return'); // NEW DIALOGUE
    await pause(1500);
    await window.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y);
    await window.keys('ctrl+End', 'exclam');
    await pause(1000);
    const fromToolbar = await window.exportByKeyboard(downloads);
    expect(fromToolbar).toMatch(/NPCText "[^"\n]*!"/);
    await pause(1000);
    // The same line again after a key and its undoing by hand: at stake once more.
    await window.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y);
    await window.keys('ctrl+End', 'question', 'BackSpace');
    await pause(1000);

    await closeWindow(window.xsession, window.id);
    expect(await holdsFor(2500, async () => program.child.exitCode === null)).toBe(true);
    if (process.env.KVX_CLOSE_SCREENSHOT)
      await screenshotWindow(window.xsession, window.id, process.env.KVX_CLOSE_SCREENSHOT);
    await window.keys('Return'); // "Export and close" has the focus
    expect(await exitOf(program, 15_000)).toBe(0);
    const saved = readdirSync(downloads).sort();
    expect(saved).toEqual(['dialogue (1).npd', 'dialogue.npd']);
    expect(readFileSync(join(downloads, 'dialogue (1).npd'), 'utf8')).toBe(fromToolbar);
  });

  test('after a page fault the dialogue that came back is at stake: closing asks', async () => {
    desktop = makeDesktopHome('unused.npd', '');
    release = await startReleaseWindow(desktop);
    const { program, app: window } = release;
    await window.keys('Tab', 'Return'); // NEW DIALOGUE
    await pause(1500);
    await window.clickAt(NPC_LINE_POINT.x, NPC_LINE_POINT.y);
    await window.keys('ctrl+End', 'exclam');
    await pause(2500); // the page keeps its copy once edits pause
    const pageProcesses = () =>
      processTree(program.pid).filter((pid) => {
        try {
          return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces');
        } catch {
          return false; // ended meanwhile
        }
      });
    const [page] = pageProcesses();
    process.kill(page!, 'SIGKILL');
    // While the page is down the window would close (a page that failed holds nothing): wait
    // until it is back and has read its copy.
    await poll('the page back', () =>
      pageProcesses().some((pid) => pid !== page) ? true : undefined,
    );
    await pause(3000);
    await closeWindow(window.xsession, window.id);
    expect(await holdsFor(2500, async () => program.child.exitCode === null)).toBe(true);
    await window.keys('Tab', 'Return'); // "Close without exporting"
    expect(await exitOf(program, 15_000)).toBe(0);
  });

  test.each([
    ['on the front page', [] as string[]],
    ['with a new document left unchanged', ['Tab', 'Return']],
  ])('%s it closes at once with exit code 0', async (_name, keys) => {
    desktop = makeDesktopHome('unused.npd', '');
    release = await startReleaseWindow(desktop);
    const { program, app: window } = release;
    if (keys.length > 0) await window.keys(...keys);
    await pause(1500);
    const asked = Date.now();
    await closeWindow(window.xsession, window.id);
    expect(await exitOf(program, 15_000)).toBe(0);
    console.log(`closed ${Date.now() - asked} ms after the close request`);
  });
});
