// The problems count with a 20,000-node script open, in the page: after a load, the time from
// the editor's first showing of the script to the count's; after an edit (a key that empties the
// NPC line or writes it again, and a click on "Add Response"), the time from the input to its
// next painted frame (the editor's answer) and whether the count had changed by that frame, or
// how long after it. In headless Chromium, and with `host` in the real window (the automation
// build, driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/problemsPage.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { join } from 'node:path';
import { findProblemsAfresh } from '../ui/document/index.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';
import { generateDialogue } from './documentInputs.ts';
import {
  benchArguments,
  pause,
  pickScript,
  startApp,
  titleIs,
  waitUntil as waitInPage,
  withFolder,
  type App,
} from './pageSession.ts';
import { median } from './typingProbe.ts';

const { target, size: SIZE } = benchArguments('bench/problemsPage.ts');

// Kept as text: the bench runner's transform would add helpers the page lacks.
const PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  if (window.kvxProblems) return;
  const count = () => document.querySelector('.sidebar .problems-count')?.textContent ?? null;
  const runs = [];
  let current;
  new MutationObserver(() => {
    if (current && current.countAt === undefined && count() !== current.before) {
      current.countAt = performance.now();
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  const start = (event) => {
    if (!window.kvxProblems.armed) return;
    window.kvxProblems.armed = false;
    current = { before: count(), startAt: event.timeStamp };
    const run = current;
    kvxAfterFrame(() => { run.frameAt = performance.now(); runs.push(run); });
  };
  document.addEventListener('keydown', start, true);
  document.addEventListener('click', start, true);
  window.kvxProblems = { armed: false, runs, count };
})()`;

interface ProbeRun {
  before: string | null;
  startAt: number;
  frameAt: number;
  countAt?: number;
}

const waitUntil = (app: App, check: string, what: string) =>
  waitInPage(app, check, what, { intervalMs: 20 });

/** One input, measured: armed, given, and read back once its frame and the count are in. */
async function measured(app: App, input: () => Promise<void>): Promise<ProbeRun> {
  const before = await app.run<number>('return window.kvxProblems.runs.length;');
  await app.run('window.kvxProblems.armed = true;');
  await input();
  await waitUntil(app, `window.kvxProblems.runs.length > ${before}`, 'the frame');
  await pause(400);
  return app.run<ProbeRun>(`return window.kvxProblems.runs[${before}];`);
}

const LOAD_PROBE = `(() => {
  window.kvxLoad = {};
  new MutationObserver(() => {
    const now = performance.now();
    if (window.kvxLoad.editorAt === undefined &&
        document.querySelector('.dialogue-editor h3')?.textContent === 'Node: root') window.kvxLoad.editorAt = now;
    const count = document.querySelector('.sidebar .problems-count')?.textContent;
    if (window.kvxLoad.countAt === undefined && count !== undefined && count !== '0') window.kvxLoad.countAt = now;
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
})()`;

async function main() {
  const app = await startApp(target);
  try {
    await withFolder('kvx-problems-bench-', (folder) => measureAll(app, folder));
  } finally {
    await app.close();
  }
}

async function measureAll(app: App, folder: string) {
  // Seed 5 lets the root reach most nodes, so edits meet a live walk from the root.
  const file = generateDialogue(SIZE, 5);
  const expected = findProblemsAfresh(file).length;
  const path = join(folder, `problems-${SIZE}.npd`);
  await app.run(`${LOAD_PROBE}; return true;`);
  await pickScript(app, path, file);
  await waitUntil(app, titleIs('root'), 'the editor');
  // A page without the problems list (an older build, run from its folder) gives the frames alone.
  const listed = await app.run<boolean>(
    "return !!document.querySelector('.sidebar .problems-count');",
  );
  if (listed) {
    await waitUntil(
      app,
      `document.querySelector('.sidebar .problems-count')?.textContent === ${JSON.stringify(expected.toLocaleString('en'))}`,
      'the count',
    );
    const load = await app.run<{ editorAt: number; countAt: number }>('return window.kvxLoad;');
    console.log(
      `${target}, ${SIZE} nodes, ${expected} problems. After the load: the count ` +
        `${(load.countAt - load.editorAt).toFixed(1)} ms after the editor first showed the script`,
    );
  } else {
    console.log(`${target}, ${SIZE} nodes: a page without the problems list`);
  }

  await app.run(PROBE);
  await app.focus('#line');
  const keys: ProbeRun[] = [];
  for (let round = 0; round < 8; round++) {
    await app.press('a', 'Control');
    keys.push(await measured(app, () => app.press('Backspace')));
    keys.push(await measured(app, () => app.press('x')));
  }
  await app.run(
    "[...document.querySelectorAll('button')].find((b) => b.textContent === 'Add Response').dataset.bench = 'add'; return true;",
  );
  // A key that changes no problem: what typing a line mostly is.
  await app.press('End');
  const plain: ProbeRun[] = [];
  for (let round = 0; round < 12; round++) plain.push(await measured(app, () => app.press('y')));
  const clicks: ProbeRun[] = [];
  for (let round = 0; round < 5; round++) {
    clicks.push(await measured(app, () => app.click('[data-bench="add"]')));
  }
  for (const [name, runs] of [
    ['a key in the NPC line that empties it or writes it again', keys],
    ['a key that changes no problem', plain],
    ['"Add Response"', clicks],
  ] as const) {
    const answered = runs.map((run) => run.frameAt - run.startAt);
    const late = runs.map((run) =>
      run.countAt === undefined ? Number.POSITIVE_INFINITY : Math.max(0, run.countAt - run.frameAt),
    );
    const inFrame = late.filter((ms) => ms === 0).length;
    if (runs.every((run) => run.before === runs[0]?.before && run.countAt === undefined)) {
      console.log(
        `${name}: the editor's answer median ${median(answered).toFixed(1)} ms, max ${Math.max(...answered).toFixed(1)} ms (the count stays)`,
      );
      continue;
    }
    console.log(
      `${name}: the editor's answer (input to painted frame) median ${median(answered).toFixed(1)} ms, ` +
        `max ${Math.max(...answered).toFixed(1)} ms; the count changed within that frame ${inFrame} of ${runs.length} ` +
        `times (latest ${Math.max(...late).toFixed(1)} ms after it)`,
    );
  }
}

await main();
