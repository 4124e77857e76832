// Undo and redo with a large script open, against the same on a one-node script in the same run:
// the time from Ctrl+Z (or Ctrl+Y) to the next painted frame, with the focus in the NPC line; and
// the page's memory before and after 1,000 single-field steps (a key in the NPC line, then one in
// the notes, and so on: each change of field ends a burst, so each key is one step of history).
// Memory: in Chromium the JavaScript heap after a forced collection; in the real window the
// proportional set size of all the program's processes (no collection can be forced there).
// In headless Chromium, and with `host` in the real window (the automation build, driven through
// WebKitWebDriver under Xvfb). Build the page (and for `host` the automation build) first, then:
//   npx tsx bench/undo.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { CDPSession } from '@playwright/test';
import { writeDialogueScript } from '../ui/document/index.ts';
import { processesOf } from '../tests/window/support/home.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { generateDocument } from './flowDocuments.ts';
import { DRAWING_NOTE_SHOWN } from './openProbe.ts';
import { median } from './typingProbe.ts';

const [target = 'chromium', sizeArgument] = process.argv.slice(2);
if (target !== 'chromium' && target !== 'host') {
  throw new Error('usage: npx tsx bench/undo.ts [chromium|host] [nodes]');
}
const LARGE_SIZE = Number(sizeArgument ?? 20_000);
const SMALL_SIZE = 1;
const STEPS = 1_000;
const UNDOS = 20;
const WARM_UP = 20;
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Kept as text: the bench runner's transform would add helpers the page lacks.
const PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  for (const lines of document.querySelectorAll('.scanline-effect'))
    lines.style.setProperty('display', 'none', 'important');
  if (window.kvxUndo) return;
  let painted = null;
  document.addEventListener('keydown', (event) => {
    if (painted === null || !event.ctrlKey) return;
    const start = event.timeStamp;
    kvxAfterFrame(() => painted.push(performance.now() - start));
  }, true);
  window.kvxUndo = {
    begin() { painted = []; },
    end() { const figures = painted; painted = null; return figures; },
  };
})()`;

interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  /** A key into the focused element, with Control held when `control` is set. */
  press(key: string, control?: boolean): Promise<void>;
  focus(selector: string): Promise<void>;
  /** MiB, measured as the header says. */
  memoryMiB(): Promise<number>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  await page.locator('.menu-button').first().waitFor();
  const cdp: CDPSession = await page.context().newCDPSession(page);
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    press: (key, control) => page.keyboard.press(control === true ? `Control+${key}` : key),
    focus: (selector) => page.locator(selector).first().focus(),
    memoryMiB: async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      await cdp.send('HeapProfiler.collectGarbage');
      const { usedSize } = await cdp.send('Runtime.getHeapUsage');
      return usedSize / 2 ** 20;
    },
    close,
  };
}

function pssKiB(pid: number): number {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

async function startWindow(): Promise<App> {
  const { session, driver, home, close } = await openAutomatedWindow(automationBinary);
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    press: async (value, control) => {
      const keys = control === true ? ['\uE009', value] : [value];
      const actions = [
        ...keys.map((k) => ({ type: 'keyDown', value: k })),
        ...[...keys].reverse().map((k) => ({ type: 'keyUp', value: k })),
      ];
      await session.command('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions }],
      });
      await session.command('DELETE', '/actions');
    },
    focus: async (selector) => {
      await session.execute('document.querySelector(arguments[0]).focus();', [selector]);
    },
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
    close,
  };
}

const waitUntil = (app: App, check: string, what: string, timeoutMs = 300_000) =>
  waitInPage((body) => app.run<boolean>(body), check, what, {
    timeoutMs,
    intervalMs: 50,
    askAgainOnError: true,
  });

interface Run {
  undo: number[];
  redo: number[];
  memoryBefore: number;
  memoryAfter: number;
  stepsKept: number;
}

async function runUndo(app: App, size: number, folder: string): Promise<Run> {
  const path = join(folder, `undo-${size}.npd`);
  await writeFile(path, writeDialogueScript(generateDocument('branching chains', size)));
  await app.pick(path);
  await waitUntil(
    app,
    `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: n0'`,
    'the editor',
  );
  await waitUntil(
    app,
    `!!document.querySelector('.visualizer-wrapper svg, .visualizer-wrapper canvas') && !document.querySelector('${DRAWING_NOTE_SHOWN}')`,
    'the chart',
  );
  await app.run(PROBE);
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
    await app.run('window.kvxUndo.begin();');
    for (let i = 0; i < UNDOS; i++) {
      await app.press(key, true);
      await pause(150);
    }
    await pause(500);
    return app.run<number[]>('return window.kvxUndo.end();');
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

const folder = await mkdtemp(join(tmpdir(), 'kvx-undo-'));
try {
  const runs: Run[] = [];
  for (const size of [SMALL_SIZE, LARGE_SIZE]) {
    const app = target === 'chromium' ? await startChromium() : await startWindow();
    try {
      runs.push(await runUndo(app, size, folder));
    } finally {
      await app.close();
    }
  }
  const [small, large] = runs as [Run, Run];
  const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(16)).join(''));
  console.log(
    target === 'chromium'
      ? 'Headless Chromium, 800 x 600'
      : 'The real window (automation build), 800 x 600',
  );
  row(['', `${SMALL_SIZE} node`, `${LARGE_SIZE} nodes`, 'ratio']);
  for (const key of ['undo', 'redo'] as const) {
    const a = median(small[key]);
    const b = median(large[key]);
    row([`${key}: key->frame`, a.toFixed(1), b.toFixed(1), `${(b / a).toFixed(2)}x`]);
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
} finally {
  await rm(folder, { recursive: true, force: true });
}
