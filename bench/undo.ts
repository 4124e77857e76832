// Undo and redo with a large script open, against the same on a one-node script in the same run:
// the time from Ctrl+Z (or Ctrl+Y) to the next painted frame, with the focus in the NPC line; and
// the page's memory before and after 1,000 single-field steps (a key in the NPC line, then one in
// the notes, and so on: each change of field ends a burst, so each key is one step of history).
// Memory: in Chromium the JavaScript heap after a forced collection; in the real window the
// proportional set size of all the program's processes (no collection can be forced there).
// In headless Chromium, and with `host` in the real window (the automation build, driven through
// WebKitWebDriver under Xvfb). Build the page (and for `host` the automation build) first, then:
//   npx tsx bench/undo.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { join } from 'node:path';
import { processesOf } from '../tests/window/support/home.ts';
import { printRow, ratio, targetTitle } from './figures.ts';
import { generateDocument } from './flowDocuments.ts';
import { pssKiB } from './processCpu.ts';
import { CHART_PICTURE } from './openProbe.ts';
import { KEY_PROBE, type KeyFigures } from './pageProbes.ts';
import {
  benchArguments,
  inFreshApps,
  openScript,
  pause,
  startChromium,
  startWindow,
  withFolder,
  type App,
} from './pageSession.ts';
import { median } from './typingProbe.ts';

const { target, size: LARGE_SIZE } = benchArguments('bench/undo.ts');
const SMALL_SIZE = 1;
const STEPS = 1_000;
const UNDOS = 20;
const WARM_UP = 20;

interface MemoryApp extends App {
  /** MiB, measured as the header says. */
  memoryMiB(): Promise<number>;
}

async function startChromiumWithMemory(): Promise<MemoryApp> {
  const app = await startChromium();
  const cdp = await app.page.context().newCDPSession(app.page);
  return {
    ...app,
    memoryMiB: async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      await cdp.send('HeapProfiler.collectGarbage');
      const { usedSize } = await cdp.send('Runtime.getHeapUsage');
      return usedSize / 2 ** 20;
    },
  };
}

async function startWindowWithMemory(): Promise<MemoryApp> {
  const app = await startWindow();
  const { driver, home } = app.window;
  return {
    ...app,
    // No collection can be forced from outside: the least of a few samples on an idle page,
    // after the engine's own collection had time to run.
    memoryMiB: async () => {
      const samples: number[] = [];
      for (let i = 0; i < 4; i++) {
        await pause(4000);
        const pids = processesOf(home, { except: [driver.process.pid] });
        samples.push(pids.reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024);
      }
      return Math.min(...samples);
    },
  };
}

interface Run {
  undo: number[];
  redo: number[];
  memoryBefore: number;
  memoryAfter: number;
  stepsKept: number;
}

async function runUndo(app: MemoryApp, size: number, folder: string): Promise<Run> {
  const path = join(folder, `undo-${size}.npd`);
  const chart = `.visualizer-wrapper svg, ${CHART_PICTURE}`;
  await openScript(app, path, generateDocument('branching chains', size), chart);
  await app.run(KEY_PROBE);
  await pause(1000);

  const makeSteps = async (count: number) => {
    for (let step = 0; step < count; step++) {
      await app.focus(step % 2 === 0 ? '#line' : '#notes');
      await app.press(step % 26 === 25 ? ' ' : String.fromCharCode(97 + (step % 26)));
    }
  };
  // A few steps first, so that what the first keys set up once (the chart's later slices,
  // compiled code) is in the figure before as well as after.
  await makeSteps(WARM_UP);
  await pause(3000);
  const memoryBefore = await app.memoryMiB();
  await makeSteps(STEPS);
  await pause(1500);
  const memoryAfter = await app.memoryMiB();

  await app.focus('#line');
  const measureKeys = async (key: string) => {
    await app.run('window.kvxKeys.begin({ gaps: false, controlOnly: true });');
    for (let i = 0; i < UNDOS; i++) {
      await app.press(key, 'Control');
      await pause(150);
    }
    await pause(500);
    return (await app.run<KeyFigures>('return window.kvxKeys.end();')).painted;
  };
  const undo = await measureKeys('z');
  const redo = await measureKeys('y');
  // Every key above was a step, and the history keeps the newest 1,000.
  let stepsKept = 0;
  // (A build without the history, measured for comparison, has no such control: none kept.)
  while (
    await app.run<boolean>(
      `return document.querySelector('button[aria-label="Undo"]')?.disabled === false;`,
    )
  ) {
    await app.run(`document.querySelector('button[aria-label="Undo"]').click();`);
    stepsKept++;
    if (stepsKept > STEPS + 10) break;
  }
  return { undo, redo, memoryBefore, memoryAfter, stepsKept };
}

await withFolder('kvx-undo-', async (folder) => {
  const [small, large] = (await inFreshApps(
    target === 'chromium' ? startChromiumWithMemory : startWindowWithMemory,
    [SMALL_SIZE, LARGE_SIZE],
    (app, size) => runUndo(app, size, folder),
  )) as [Run, Run];
  const row = (cells: string[]) => printRow(cells, 16);
  console.log(targetTitle(target));
  row(['', `${SMALL_SIZE} node`, `${LARGE_SIZE} nodes`, 'ratio']);
  for (const key of ['undo', 'redo'] as const) {
    const a = median(small[key]);
    const b = median(large[key]);
    row([`${key}: key->frame`, a.toFixed(1), b.toFixed(1), ratio(a, b)]);
  }
  for (const run of [small, large]) {
    const size = run === small ? SMALL_SIZE : LARGE_SIZE;
    console.log(
      `${size} node(s): memory ${run.memoryBefore.toFixed(1)} MiB before ${STEPS} steps, ` +
        `${run.memoryAfter.toFixed(1)} MiB after (${(run.memoryAfter / run.memoryBefore).toFixed(3)}x); ` +
        `steps kept ${run.stepsKept}`,
    );
  }
  console.log(
    `key->frame: median over ${UNDOS} presses of Ctrl+Z, then of Ctrl+Y, focus in the NPC line; milliseconds`,
  );
});
