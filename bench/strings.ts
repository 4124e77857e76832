// The string table out and a translation in with a large script open: "[ Export Strings ]"
// (the click until the page hands the finished file to the engine, and the engine's taking it
// over) and "[ Load Translation ]"
// (the pick until the translated root line shows). For each: the time the action took and the
// longest time the page answered nothing (no frame and no 5 ms timer) from the click or pick
// until a second after it was done. The pure functions' own times in Node are printed first.
// In headless Chromium, and with `host` in the real window (the automation build, WebKitGTK,
// driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/strings.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  KeyedMap,
  runSteps,
  writeDialogueScript,
  type DialogueFile,
} from '../ui/document/index.ts';
import { stringTableInSteps, translateInSteps } from '../ui/strings/index.ts';
import { readCsvInSteps, writeCsvInSteps } from '../ui/strings/csv.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { DRAWING_NOTE_SHOWN } from './openProbe.ts';

const [target = 'chromium', sizeArgument] = process.argv.slice(2);
if (target !== 'chromium' && target !== 'host') {
  throw new Error('usage: npx tsx bench/strings.ts [chromium|host] [nodes]');
}
const SIZE = Number(sizeArgument ?? 20_000);
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** A chain of nodes, each with two responses, texts with commas, quotes and line breaks. */
function benchDocument(size: number): DialogueFile {
  const option = (id: string, linkto: string, text: string) => ({
    id,
    playertext: text,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  });
  const nodes = Array.from({ length: size }, (_, i) => ({
    id: `n${i}`,
    line: `Line ${i}: "Halt," said the guard,\nand the ash drifts over the road.`,
    notes: i % 10 === 0 ? `Say it slowly, ${i}.` : '',
    is_wtg: false,
    options: [
      option(`a${i}`, `n${(i + 1) % size}`, `=Onward ${i}`),
      option(`b${i}`, `n${(i + 7) % size}`, `Skip ahead, friend ${i}.`),
    ],
  }));
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
    rootId: 'n0',
  };
}

/** The table a translator sends back: every translation filled in. */
function translatedTable(file: DialogueFile): string {
  const { header, rows } = runSteps(readCsvInSteps(runSteps(stringTableInSteps(file)), 'id'));
  const text = header.indexOf('text');
  const translation = header.indexOf('translation');
  const filled = rows.map((row) =>
    row.map((cell, i) => (i === translation ? `FR ${row[text]}` : cell)),
  );
  return runSteps(writeCsvInSteps(header, filled, (row) => [...row]));
}

function timed<T>(work: () => T): [T, number] {
  const start = performance.now();
  const result = work();
  return [result, performance.now() - start];
}

// Kept as text: the bench runner's transform would add helpers the page lacks. The link click
// that hands a download to the engine is recorded and goes on: the engine's own handing over of
// the address is inside the gap.
const PROBE = `(() => {
  for (const lines of document.querySelectorAll('.scanline-effect'))
    lines.style.setProperty('display', 'none', 'important');
  if (window.kvxStrings) return;
  let s = { running: false };
  const tick = () => {
    const now = performance.now();
    if (s.last !== undefined && now - s.last > s.gap) s.gap = now - s.last;
    s.last = now;
  };
  const frame = () => { if (s.running) { tick(); requestAnimationFrame(frame); } };
  const timer = () => { if (s.running) { tick(); setTimeout(timer, 5); } };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    s.handed = performance.now();
    s.address = this.href.startsWith('data:') ? (this.href.length / 1e6).toFixed(1) + ' MB data address' : 'blob address';
    click.call(this);
  };
  window.kvxStrings = {
    begin() {
      s = { running: true, gap: 0, last: undefined, start: performance.now() };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    handed() { return s.handed !== undefined; },
    mark() { s.done = performance.now(); },
    end() {
      s.running = false;
      return { took: (s.handed ?? s.done) - s.start, gap: s.gap, address: s.address };
    },
  };
})()`;

interface Figures {
  took: number;
  gap: number;
  address?: string;
}

interface App {
  run<T>(body: string): Promise<T>;
  pick(selector: string, path: string): Promise<void>;
  click(selector: string): Promise<void>;
  type(selector: string, text: string): Promise<void>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  await page.locator('.menu-button').first().waitFor();
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (selector, path) => page.locator(selector).first().setInputFiles(path),
    click: (selector) => page.locator(selector).first().click(),
    type: (selector, text) => page.locator(selector).first().fill(text),
    close,
  };
}

async function startWindow(): Promise<App> {
  const { session, close } = await openAutomatedWindow(automationBinary);
  return {
    run: (body) => session.execute(body),
    pick: async (selector, path) => session.sendKeys(await session.find(selector), path),
    click: async (selector) => {
      await session.execute('document.querySelector(arguments[0]).click();', [selector]);
    },
    type: async (selector, text) => session.sendKeys(await session.find(selector), text),
    close,
  };
}

const waitUntil = (app: App, check: string, what: string, timeoutMs = 300_000) =>
  waitInPage((body) => app.run<boolean>(body), check, what, {
    timeoutMs,
    intervalMs: 20,
    askAgainOnError: true,
  });

const TOOLBAR_PICKER = 'input[type="file"]:not(.sidebar input)';
const TABLE_PICKER = '.sidebar input[type="file"]';

async function runInPage(app: App, folder: string, file: DialogueFile, table: string) {
  const scriptPath = join(folder, 'bench.npd');
  const tablePath = join(folder, 'bench-fr.csv');
  await writeFile(scriptPath, writeDialogueScript(file));
  await writeFile(tablePath, table);
  await app.pick(TOOLBAR_PICKER, scriptPath);
  await waitUntil(
    app,
    `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: n0' && !!document.querySelector('.visualizer-wrapper svg') && !document.querySelector('${DRAWING_NOTE_SHOWN}')`,
    'the editor and its chart',
  );
  await app.run(PROBE);
  // The chart and the document settle first (the chart is drawn over several tasks).
  await pause(3000);

  // The page left alone for as long: what the engine does by itself (its collector) meanwhile.
  await app.run('window.kvxStrings.begin();');
  await pause(2000);
  await app.run('window.kvxStrings.mark();');
  const idle = await app.run<Figures>('return window.kvxStrings.end();');

  // The script's own export, the same download path, as the floor.
  await app.run('window.kvxStrings.begin();');
  await app.click('.toolbar button:nth-of-type(4)');
  await waitUntil(app, 'window.kvxStrings.handed()', 'the script');
  await pause(1000);
  const script = await app.run<Figures>('return window.kvxStrings.end();');

  await app.run('window.kvxStrings.begin();');
  await app.click('.translation-controls button');
  await waitUntil(app, 'window.kvxStrings.handed()', 'the string table');
  await pause(1000);
  const out = await app.run<Figures>('return window.kvxStrings.end();');

  await app.type('.translation-controls input[type="text"]', 'fr');
  await pause(500);
  await app.run('window.kvxStrings.begin();');
  await app.pick(TABLE_PICKER, tablePath);
  await waitUntil(
    app,
    `document.querySelector('#line')?.value.startsWith('FR ') === true`,
    'the translated root line',
  );
  await app.run('window.kvxStrings.mark();');
  await pause(1000);
  const into = await app.run<Figures>('return window.kvxStrings.end();');
  // The same script opened again as a load opens it, as the floor of the translation's figure.
  await pause(1000);
  await app.run('window.kvxStrings.begin();');
  await app.pick(TOOLBAR_PICKER, scriptPath);
  await waitUntil(
    app,
    `document.querySelector('#line')?.value.startsWith('Line 0') === true`,
    'the script opened again',
  );
  await app.run('window.kvxStrings.mark();');
  await pause(1000);
  const load = await app.run<Figures>('return window.kvxStrings.end();');
  return { idle, script, out, into, load };
}

const file = benchDocument(SIZE);
const [strings, stringsMs] = timed(() => runSteps(stringTableInSteps(file)));
const table = translatedTable(file);
const [, translateMs] = timed(() => runSteps(translateInSteps(file, table, 'fr')));
const rows = strings.split('\r\n').length - 2;
console.log(`${SIZE} nodes, ${rows} rows, table ${(strings.length / 1e6).toFixed(1)} M characters`);
console.log(
  `Node, in one go: string table ${stringsMs.toFixed(0)} ms, translation in ${translateMs.toFixed(0)} ms`,
);

const folder = await mkdtemp(join(tmpdir(), 'kvx-strings-'));
try {
  const app = target === 'chromium' ? await startChromium() : await startWindow();
  try {
    const { idle, script, out, into, load } = await runInPage(app, folder, file, table);
    console.log(
      target === 'chromium'
        ? 'Headless Chromium, 800 x 600'
        : 'The real window (automation build, WebKitGTK), 800 x 600',
    );
    console.log(`  nothing done, 2 s:     longest gap ${idle.gap.toFixed(0)} ms`);
    console.log(
      `  [ Export .npd ]:      ${script.took.toFixed(0)} ms to the finished file ` +
        `(${script.address}), longest gap ${script.gap.toFixed(0)} ms`,
    );
    console.log(
      `  [ Export Strings ]:   ${out.took.toFixed(0)} ms to the finished file ` +
        `(${out.address}), longest gap ${out.gap.toFixed(0)} ms`,
    );
    console.log(
      `  [ Load Translation ]: ${into.took.toFixed(0)} ms from the pick to the translated line, ` +
        `longest gap ${into.gap.toFixed(0)} ms`,
    );
    console.log(
      `  [ Load .npd ]:        ${load.took.toFixed(0)} ms from the pick to the root line, ` +
        `longest gap ${load.gap.toFixed(0)} ms`,
    );
    console.log(
      '  longest gap: the longest time without a frame or a 5 ms timer, from the action to 1 s after it was done',
    );
  } finally {
    await app.close();
  }
} finally {
  await rm(folder, { recursive: true, force: true });
}
