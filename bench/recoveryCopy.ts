// The recoverable copy of the dialogue in hand: how long it takes once edits pause, and the
// longest frame while it is taken, at 1, 1,000 and 20,000 nodes (and 20,000 whose every line
// needs the exact copy, the largest record), beside the longest frame of the same page idle.
// Then the time from a reload (a fault, as the page sees it) to the recovery line. Headless
// Chromium on the built page, and the real window (the automation build under a private X
// server, driven through WebKitWebDriver) when it is built.
//
//   npm run build && KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
//   npx tsx bench/recoveryCopy.ts [chromium|webkit|both] [rounds]
// Figures are noisy on a busy machine: take several rounds.
import { existsSync } from 'node:fs';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { writeDialogueScript } from '../ui/document/index.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { openAutomatedWindow, showMenu, waitUntil } from './automatedWindow.ts';
import { generateDialogue } from './documentInputs.ts';

const engines =
  (process.argv[2] ?? 'both') === 'both' ? ['chromium', 'webkit'] : [process.argv[2] ?? ''];
const ROUNDS = Number(process.argv[3] ?? 2);
const AUTOMATION_BINARY = resolve(
  process.env.KVX_AUTOMATION_BINARY ?? 'build-automation/kvx-novaro',
);
// KVX_RECOVERY_CASES picks some by number (e.g. "2,3").
const CASES = [
  { label: '1 node', size: 1, quoted: false },
  { label: '1,000 nodes', size: 1000, quoted: false },
  { label: '20,000 nodes', size: 20_000, quoted: false },
  { label: '20,000, exact copy', size: 20_000, quoted: true },
].filter(
  (_, i) =>
    process.env.KVX_RECOVERY_CASES === undefined ||
    process.env.KVX_RECOVERY_CASES.split(',').map(Number).includes(i),
);
const KEY = 'kvx-novaro.recovery';
/** The pause in edits after which the page takes its copy. */
const COPY_DELAY_MS = 1000;
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Runs in the page: notes every frame and every write of the record. Nothing of it ships.
const PROBE = `
  for (const lines of document.querySelectorAll('.scanline-effect'))
    lines.style.setProperty('display', 'none', 'important');
  const probe = (window.__copyProbe = { frames: [], writes: [], keys: [] });
  document.addEventListener('keydown', () => probe.keys.push(performance.now()), true);
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    setItem.call(this, key, value);
    if (key === '${KEY}') probe.writes.push({ at: performance.now(), length: value.length });
  };
  const frame = (at) => { probe.frames.push(at); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
`;

interface Figures {
  copyMs: number;
  copyFrameMs: number;
  idleFrameMs: number;
  recordChars: number;
}

/** One page in one engine: what the bench needs of it. */
interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  pressKey(): Promise<void>;
  reload(): Promise<void>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    pressKey: async () => {
      await page.locator('#line').focus();
      await page.keyboard.press('x');
    },
    reload: async () => void (await page.reload()),
    close,
  };
}

async function startWindow(): Promise<App> {
  const { session, close } = await openAutomatedWindow(AUTOMATION_BINARY);
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    pressKey: async () => session.sendKeys(await session.find('#line'), 'x'),
    reload: () => showMenu(session),
    close,
  };
}

const waitFor = (app: App, condition: string) =>
  waitUntil((body) => app.run<boolean>(body), condition, condition);

/** The longest gap between two frames from `from` to `to` (page time). */
const LONGEST_FRAME = (from: string, to: string) => `
  const frames = window.__copyProbe.frames.filter((at) => at >= ${from} - 200 && at <= ${to} + 200);
  let longest = 0;
  for (let i = 1; i < frames.length; i++) longest = Math.max(longest, frames[i] - frames[i - 1]);
  return longest;`;

async function measure(app: App, path: string): Promise<Figures> {
  await app.run(`${PROBE}`);
  await app.pick(path);
  await waitFor(app, 'document.querySelector("#line") !== null');
  // The copy of the document as opened, then a quiet spell to measure idle frames in.
  await waitFor(app, 'window.__copyProbe.writes.length > 0');
  await pause(1500);
  const idleFrameMs = await app.run<number>(
    `const now = performance.now(); ${LONGEST_FRAME('now - 1200', 'now')}`,
  );
  const writesBefore = await app.run<number>('return window.__copyProbe.writes.length;');
  await app.pressKey();
  const keyAt = await app.run<number>('return window.__copyProbe.keys.at(-1);');
  await waitFor(app, `window.__copyProbe.writes.length > ${writesBefore}`);
  await pause(300);
  const { copyMs, copyFrameMs, recordChars } = await app.run<{
    copyMs: number;
    copyFrameMs: number;
    recordChars: number;
  }>(`
    const write = window.__copyProbe.writes.at(-1);
    const start = ${keyAt} + ${COPY_DELAY_MS};
    const copyFrameMs = (() => { ${LONGEST_FRAME('start', 'write.at')} })();
    return { copyMs: write.at - start, copyFrameMs, recordChars: write.length };`);
  return { copyMs, copyFrameMs, idleFrameMs, recordChars };
}

/** From the reload to the recovery line over the menu. */
async function recoveryMs(app: App): Promise<number> {
  const began = Date.now();
  await app.reload();
  await waitFor(app, 'document.querySelector(".recovery-note") !== null');
  return Date.now() - began;
}

const folder = await mkdtemp(join(tmpdir(), 'kvx-recovery-bench-'));
const paths: string[] = [];
for (const { size, quoted } of CASES) {
  const path = join(folder, `${size}${quoted ? '-quoted' : ''}.npd`);
  await writeFile(path, writeDialogueScript(generateDialogue(size, 1, quoted)));
  paths.push(path);
}

for (const engine of engines) {
  if (engine === 'webkit' && !existsSync(AUTOMATION_BINARY)) {
    console.log(`webkit: no ${AUTOMATION_BINARY}, skipped`);
    continue;
  }
  console.log(`\n${engine}: copy = from the end of the 1 s pause to the record stored`);
  console.log(
    'document            | copy ms | longest frame ms (copy / idle) | record chars | reload to line ms',
  );
  for (let round = 1; round <= ROUNDS; round++) {
    for (const [i, { label }] of CASES.entries()) {
      const app = engine === 'chromium' ? await startChromium() : await startWindow();
      try {
        const f = await measure(app, paths[i] ?? '');
        const back = await recoveryMs(app);
        console.log(
          `${label.padEnd(19)} | ${f.copyMs.toFixed(0).padStart(7)} | ${f.copyFrameMs.toFixed(0).padStart(14)} / ${f.idleFrameMs.toFixed(0).padEnd(14)} | ${String(f.recordChars).padStart(12)} | ${String(back).padStart(6)}`,
        );
      } finally {
        await app.close();
      }
    }
  }
}
