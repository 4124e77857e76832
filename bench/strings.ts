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
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { runSteps, writeDialogueScript, type DialogueFile } from '../ui/document/index.ts';
import { stringTableInSteps, translateInSteps } from '../ui/strings/index.ts';
import { readCsvInSteps, writeCsvInSteps } from '../ui/strings/csv.ts';
import { targetTitle } from './figures.ts';
import { GAPS_SOURCE, HIDE_SCANLINES_SOURCE } from './pageProbes.ts';
import {
  benchArguments,
  chartShown,
  pause,
  startApp,
  titleIs,
  waitUntil as waitInPage,
  withFolder,
  type App,
} from './pageSession.ts';
import { dialogueOf, response } from './scriptParts.ts';

const { target, size: SIZE } = benchArguments('bench/strings.ts');

/** A chain of nodes, each with two responses, texts with commas, quotes and line breaks. */
function benchDocument(size: number): DialogueFile {
  const nodes = Array.from({ length: size }, (_, i) => ({
    id: `n${i}`,
    line: `Line ${i}: "Halt," said the guard,\nand the ash drifts over the road.`,
    notes: i % 10 === 0 ? `Say it slowly, ${i}.` : '',
    is_wtg: false,
    options: [
      response(`a${i}`, `n${(i + 1) % size}`, `=Onward ${i}`),
      response(`b${i}`, `n${(i + 7) % size}`, `Skip ahead, friend ${i}.`),
    ],
  }));
  return dialogueOf(nodes);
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
  ${GAPS_SOURCE}
  ${HIDE_SCANLINES_SOURCE}
  if (window.kvxStrings) return;
  let s = {};
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    s.handed = performance.now();
    s.address = this.href.startsWith('data:') ? (this.href.length / 1e6).toFixed(1) + ' MB data address' : 'blob address';
    click.call(this);
  };
  window.kvxStrings = {
    begin() {
      s = { start: performance.now() };
      kvxGaps.start();
    },
    handed() { return s.handed !== undefined; },
    mark() { s.done = performance.now(); },
    end() {
      const gap = kvxGaps.stop();
      return { took: (s.handed ?? s.done) - s.start, gap, address: s.address };
    },
  };
})()`;

interface Figures {
  took: number;
  gap: number;
  address?: string;
}

const waitUntil = (app: App, check: string, what: string) =>
  waitInPage(app, check, what, { intervalMs: 20 });

const TOOLBAR_PICKER = 'input[type="file"]:not(.sidebar input)';
const TABLE_PICKER = '.sidebar input[type="file"]';

async function runInPage(app: App, folder: string, file: DialogueFile, table: string) {
  const scriptPath = join(folder, 'bench.npd');
  const tablePath = join(folder, 'bench-fr.csv');
  await writeFile(scriptPath, writeDialogueScript(file));
  await writeFile(tablePath, table);
  await app.pick(scriptPath, TOOLBAR_PICKER);
  await waitUntil(app, `${titleIs('n0')} && ${chartShown()}`, 'the editor and its chart');
  await app.run(PROBE);
  // The chart and the document settle first (the chart is drawn over several tasks).
  await pause(3000);

  // The page left alone for as long: what the engine does by itself (its collector) meanwhile.
  await app.run('window.kvxStrings.begin();');
  await pause(2000);
  await app.run('window.kvxStrings.mark();');
  const idle = await app.run<Figures>('return window.kvxStrings.end();');

  // From `action` until `check` holds, then a second more; `check` is marked as the end unless
  // the page handed a file over, which ends it sooner.
  const measure = async (action: () => Promise<void>, check: string, what: string) => {
    await app.run('window.kvxStrings.begin();');
    await action();
    await waitUntil(app, check, what);
    await app.run('window.kvxStrings.mark();');
    await pause(1000);
    return app.run<Figures>('return window.kvxStrings.end();');
  };
  const handed = 'window.kvxStrings.handed()';
  const lineStarts = (text: string) =>
    `document.querySelector('#line')?.value.startsWith(${JSON.stringify(text)}) === true`;

  // The script's own export, the same download path, as the floor.
  const script = await measure(
    () => app.click('.toolbar button:nth-of-type(4)'),
    handed,
    'the script',
  );
  const out = await measure(
    () => app.click('.translation-controls button'),
    handed,
    'the string table',
  );

  await app.type('.translation-controls input[type="text"]', 'fr');
  await pause(500);
  const into = await measure(
    () => app.pick(tablePath, TABLE_PICKER),
    lineStarts('FR '),
    'the translated root line',
  );
  // The same script opened again as a load opens it, as the floor of the translation's figure.
  await pause(1000);
  const load = await measure(
    () => app.pick(scriptPath, TOOLBAR_PICKER),
    lineStarts('Line 0'),
    'the script opened again',
  );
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

await withFolder('kvx-strings-', async (folder) => {
  const app = await startApp(target, { scriptClicks: true });
  try {
    const { idle, script, out, into, load } = await runInPage(app, folder, file, table);
    console.log(targetTitle(target, 'WebKitGTK'));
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
});
