// Opening large scripts, and the everyday actions with one open, in both engines: headless
// Chromium (the built page) and the real window (the automation build of the host, in
// WebKitGTK, driven through WebKitWebDriver under a private X server, 800 x 600).
// For each document: from the pick of the file to the first frame with the editor on the
// root, the key press into the NPC line made right then (to the frame after it), the first
// frame with the whole chart, and the longest time the page answered nothing meanwhile;
// then key press and box click to the next frame with the chart complete. Beside them the
// one-node script of the same run, with ratios, and the reader's own time on the same file
// in a fresh page of the same engine and run (decoding and reading in one go), against which
// the open is held: editor + key within the reader's time + 5 x the one-node open, the whole
// chart within the reader's time + 10 x the one-node open. Memory is that of all the program's processes
// (PSS), in the real window. The moving scanlines are hidden by the bench, as their cost in
// the window is not the chart's. One table for both engines, each document's rows together.
//
//   npm run build && KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
//   npx tsx bench/open.ts [chromium|webkit|both]
// Variants side by side, alternated per round (label=dist folder:automation binary, ';'-separated):
//   KVX_OPEN_VARIANTS='before=/tmp/old/dist:/tmp/old/kvx-novaro;after=dist:build-automation/kvx-novaro'
// KVX_OPEN_SIZES (default 10000,20000,50000,100000; sizes above 50,000 are reported, not held),
// KVX_OPEN_SHAPES (default all), KVX_OPEN_ROUNDS (1), KVX_OPEN_ACTIONS=0 leaves out the actions
// (taken on the branching chains of KVX_OPEN_ACTION_SIZE, default 20000), KVX_OPEN_LATENCY=0
// the typing and clicks (taken at KVX_OPEN_LATENCY_SIZES, default 20000, and on one node).
import { chromium, type Browser, type Page } from '@playwright/test';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import config from '../playwright.config.ts';
import { writeDialogueScript } from '../ui/document/index.ts';
import { layoutDialogueFlow } from '../ui/flow/model/layoutDialogueFlow.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';
import { processesOf } from '../tests/window/support/home.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { DOCUMENT_SHAPES, generateDocument, type DocumentShape } from './flowDocuments.ts';
import { CHART_PICTURE, DRAWING_NOTE_SHOWN, OPEN_PROBE, type OpenFigures } from './openProbe.ts';
import { readerProbeScript } from './readerProbe.ts';
import { INSTALL_PROBE, median, type Figures } from './typingProbe.ts';

const env = process.env;
const SIZES = (env.KVX_OPEN_SIZES ?? '10000,20000,50000,100000').split(',').map(Number);
const SHAPES = (env.KVX_OPEN_SHAPES?.split(',') ?? DOCUMENT_SHAPES) as DocumentShape[];
const ROUNDS = Number(env.KVX_OPEN_ROUNDS ?? 1);
const WITH_ACTIONS = env.KVX_OPEN_ACTIONS !== '0';
const WITH_LATENCY = env.KVX_OPEN_LATENCY !== '0';
const LATENCY_SIZES = (env.KVX_OPEN_LATENCY_SIZES ?? '20000').split(',').map(Number);
const ACTION_SIZE = SIZES.includes(Number(env.KVX_OPEN_ACTION_SIZE ?? 20000))
  ? Number(env.KVX_OPEN_ACTION_SIZE ?? 20000)
  : Math.max(...SIZES);
/** The largest script the limits hold for; larger ones are reported only. */
const HELD_UP_TO = 50_000;
const engines =
  (process.argv[2] ?? 'both') === 'both' ? ['chromium', 'webkit'] : [process.argv[2]!];

interface Variant {
  label: string;
  dist: string;
  binary: string;
}
const variants: Variant[] = (env.KVX_OPEN_VARIANTS ?? 'current=dist:build-automation/kvx-novaro')
  .split(';')
  .map((item) => {
    const [label, paths] = item.split('=') as [string, string];
    const [dist, binary] = paths.split(':') as [string, string];
    return { label, dist: resolve(dist), binary: resolve(binary) };
  });

const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));
// Set on the element itself: the page's Content-Security-Policy refuses a style element added
// by script (which left the scanlines running), not a property set through the style object.
const HIDE_SCANLINES = `for (const lines of document.querySelectorAll('.scanline-effect'))
    lines.style.setProperty('display', 'none', 'important');`;

interface Doc {
  name: string;
  shape: DocumentShape;
  size: number;
  path: string;
  rootTitle: string;
  /** Children of the complete drawing: the definitions, the drawn edges and the boxes. */
  children: number;
  /** Two boxes far apart, to click in turn. */
  clickIds: [string, string];
}

/** One running page in one engine: what the bench needs of it. */
interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  pressKey(): Promise<void>;
  clickButton(caption: string): Promise<void>;
  clickAt(x: number, y: number): Promise<void>;
  memoryMiB(): number | null;
  /** Whether the host reports each export with a note (the real window does). */
  notesExports: boolean;
  close(): Promise<void>;
}

/** How long to wait for a script of `size` nodes to open and be drawn: slow machines, large charts. */
const patienceMs = (size: number) => Math.max(180_000, size * 6);

async function startChromium(browser: Browser, dist: string): Promise<App> {
  const server = await startPageServer(dist);
  const context = await browser.newContext({
    viewport: config.use?.viewport ?? null,
    acceptDownloads: true,
  });
  await context.route(
    (url) => !url.href.startsWith(server.url),
    (route) => route.abort('internetdisconnected'),
  );
  const page: Page = await context.newPage();
  await page.goto(server.url);
  const app: App = {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    pressKey: async () => {
      await page.locator('#line').focus();
      await page.keyboard.press('x');
    },
    // By tag and text: a role query would work out the accessible name of every chart box
    // (each a role=button) on the page's own thread, and that would count as the page's gap.
    clickButton: (caption) =>
      page
        .locator('button')
        .filter({ hasText: new RegExp(`^${caption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`) })
        .click({ timeout: 120_000 }),
    clickAt: (x, y) => page.mouse.click(x, y),
    memoryMiB: () => null,
    notesExports: false,
    close: async () => {
      await context.close();
      await server.close();
    },
  };
  await app.run(`${HIDE_SCANLINES} ${OPEN_PROBE}; ${INSTALL_PROBE};`);
  return app;
}

async function startWindow(binary: string): Promise<App> {
  const { session, driver, home, close } = await openAutomatedWindow(binary);
  await session.execute(`${HIDE_SCANLINES} ${OPEN_PROBE}; ${INSTALL_PROBE};`);
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    pressKey: async () => session.sendKeys(await session.find('#line'), 'x'),
    clickButton: async (caption) => session.click(await session.findButton(caption)),
    clickAt: (cx, cy) => session.clickAt(cx, cy),
    notesExports: true,
    memoryMiB: () =>
      processesOf(home, { except: [driver.process.pid] }).reduce((sum, pid) => sum + pss(pid), 0) /
      1024,
    close,
  };
}

function pss(pid: number): number {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

const waitUntil = (app: App, check: string, what: string, timeoutMs = 180_000) =>
  waitInPage((body) => app.run<boolean>(body), check, what, { timeoutMs, intervalMs: 20 });

const peek = (app: App) =>
  app.run<Pick<OpenFigures, 'editor' | 'complete' | 'keyFrame'>>('return window.kvxOpen.peek();');

/** Opens `doc` from the editor's toolbar, pressing a key as soon as the editor shows it. */
async function openDocument(app: App, doc: Doc): Promise<OpenFigures> {
  await app.run(`window.kvxOpen.begin(${doc.children}, ${JSON.stringify(doc.rootTitle)});`);
  await app.pick(doc.path);
  const deadline = Date.now() + patienceMs(doc.size);
  while ((await peek(app)).editor === null) {
    if (Date.now() > deadline) throw new Error(`${doc.name}: the editor never showed`);
    await pause(10);
  }
  await app.pressKey();
  for (;;) {
    const now = await peek(app);
    if (now.complete !== null && now.keyFrame !== null) break;
    if (Date.now() > deadline) throw new Error(`${doc.name}: the chart never completed`);
    await pause(20);
  }
  // Whatever ran longest may still be in the last frame: look a little longer.
  await pause(500);
  return app.run<OpenFigures>('return window.kvxOpen.end();');
}

const takeFigures = (app: App) =>
  app.run<Figures>(
    'const f = window.kvxProbe; window.kvxProbe = { handled: [], painted: [] }; return f;',
  );

/** Key press and box click to the next frame, on the chart of `doc` (complete). */
async function measureLatency(app: App, doc: Doc): Promise<{ key: number; click: number | null }> {
  await takeFigures(app);
  for (let i = 0; i < 15; i++) {
    await app.pressKey();
    await pause(80);
  }
  const key = median((await takeFigures(app)).painted);
  const centres = await app.run<([number, number, number] | null)[]>(
    `return ${JSON.stringify(doc.clickIds)}.map((id) => {
       const box = document.querySelector('g.flow-node[aria-label$="ID: ' + id + '"] rect');
       if (!box) return null;
       const r = box.getBoundingClientRect();
       return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2), r.width];
     });`,
  );
  // Boxes a few pixels wide cannot be aimed at; a writer zooms nothing either.
  if (centres.some((c) => c === null || c[2] < 4)) return { key, click: null };
  await takeFigures(app);
  for (let i = 0; i < 10; i++) {
    const id = doc.clickIds[i % 2]!;
    const [x, y] = centres[i % 2]!;
    await app.clickAt(x, y);
    await waitUntil(
      app,
      `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: ${id}'`,
      `a click on ${id}`,
      patienceMs(doc.size),
    );
    await pause(80);
  }
  return { key, click: median((await takeFigures(app)).painted) };
}

/** One action: the longest time the page answered nothing, from the click until it is done. */
async function measureAction(app: App, caption: string, done: string): Promise<number> {
  await app.run('window.kvxOpen.begin(null, null);');
  await app.clickButton(caption);
  await waitUntil(app, done, caption);
  await pause(500);
  return (await app.run<OpenFigures>('return window.kvxOpen.end();')).gap;
}

const EDITOR_SHOWN = "!!document.querySelector('.dialogue-editor')";
async function measureActions(app: App, doc: Doc): Promise<Record<string, number>> {
  const gaps: Record<string, number> = {};
  gaps['Add Response'] = await measureAction(
    app,
    'Add Response',
    `document.querySelectorAll('.option-card').length > 0`,
  );
  gaps['[ Export .npd ]'] = await measureAction(app, '[ Export .npd ]', 'true');
  if (app.notesExports) {
    // The note on the saved file stands over the test setup's buttons at 800 x 600.
    await waitUntil(app, "!!document.querySelector('.export-notice-text')", 'the export note');
    await app.clickButton('[ Dismiss ]');
  }
  gaps['[ Test Dialogue ]'] = await measureAction(
    app,
    '[ Test Dialogue ]',
    "!!document.querySelector('[role=option]')",
  );
  gaps['Start Test'] = await measureAction(
    app,
    'Start Test',
    "!!document.querySelector('.player-view-npc-line')",
  );
  gaps['Exit Test Mode'] = await measureAction(
    app,
    'Exit Test Mode',
    `${EDITOR_SHOWN} && !document.querySelector('${DRAWING_NOTE_SHOWN}') && (document.querySelectorAll('.visualizer-wrapper svg > g').length > 1 || !!document.querySelector('${CHART_PICTURE}'))`,
  );
  gaps['[ New ]'] = await measureAction(
    app,
    '[ New ]',
    "document.querySelector('.dialogue-editor h3')?.textContent === 'Node: root'",
  );
  await openDocument(app, doc);
  gaps['[ Main Menu ]'] = await measureAction(
    app,
    '[ Main Menu ]',
    "!!document.querySelector('.menu-button')",
  );
  return gaps;
}

async function makeDocs(): Promise<{ small: Doc; large: Doc[] }> {
  const folder = await mkdtemp(join(tmpdir(), 'kvx-open-'));
  const docOf = async (
    name: string,
    shape: DocumentShape,
    size: number,
    clickIds: [string, string],
  ): Promise<Doc> => {
    const file = generateDocument(shape, size);
    const path = join(folder, `${name.replace(/\W+/g, '-')}.npd`);
    await writeFile(path, writeDialogueScript(file));
    const layout = layoutDialogueFlow(file.tree, file.rootId);
    const drawnEdges = layout.edgeEnds.filter((end, i) => i % 2 === 1 && end >= 0).length;
    return {
      name,
      shape,
      size,
      path,
      rootTitle: `Node: ${file.rootId}`,
      children: 1 + drawnEdges + layout.nodes.length,
      clickIds,
    };
  };
  // One node under a root id of its own, so the editor shows it only once it is open.
  const small = await docOf('one node', 'long chain', 1, ['n0', 'n0']);
  const large: Doc[] = [];
  for (const size of SIZES) {
    for (const shape of SHAPES) {
      const half = `n${Math.floor(size / 2)}`;
      large.push(await docOf(`${shape} ${size}`, shape, size, [half, `n${size - 1}`]));
    }
  }
  return { small, large };
}

interface Row {
  round: number;
  variant: string;
  engine: string;
  doc: Doc;
  open: OpenFigures;
  key: number | null;
  click: number | null;
  memory: number | null;
  /** The reader's own time on the file, in this engine and page. */
  reader: number | null;
}

const READER_ROUNDS = 3;

/**
 * The reader's own time on `doc`, in the fresh page `app` (closed after). Run from a timer of
 * the page, like the page's own work, not inside the driver's call (in the real window that
 * ran slower).
 */
async function readerTime(app: App, probe: string, doc: Doc): Promise<number> {
  try {
    await app.run(probe);
    await app.run(
      `window.kvxReaderMs = null;
       setTimeout(() => { window.kvxReaderMs = window.kvxReader.readerMs(${JSON.stringify(doc.shape)}, ${doc.size}, ${READER_ROUNDS}); }, 0);`,
    );
    await waitUntil(app, 'window.kvxReaderMs !== null', 'the reader', patienceMs(doc.size));
    return await app.run<number>('return window.kvxReaderMs;');
  } finally {
    await app.close();
  }
}

async function main() {
  const docs = await makeDocs();
  const rows: Row[] = [];
  const actions: { variant: string; engine: string; gaps: Record<string, number> }[] = [];
  const readerProbe = await readerProbeScript();
  const browser = engines.includes('chromium')
    ? await chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: config.use?.launchOptions?.args ?? [],
      })
    : undefined;
  try {
    for (let round = 0; round < ROUNDS; round++) {
      for (const engine of engines) {
        for (const variant of variants) {
          for (const doc of [docs.small, ...docs.large]) {
            // A fresh page for every document, so memory and leftovers are its own.
            const start = () =>
              engine === 'chromium'
                ? startChromium(browser!, variant.dist)
                : startWindow(variant.binary);
            const app = await start();
            let row: Omit<Row, 'reader'>;
            try {
              await app.clickButton('[ NEW DIALOGUE ]');
              await waitUntil(app, EDITOR_SHOWN, 'the editor');
              await pause(300);
              const open = await openDocument(app, doc);
              const latency =
                WITH_LATENCY && (doc === docs.small || LATENCY_SIZES.includes(doc.size))
                  ? await measureLatency(app, doc)
                  : { key: null, click: null };
              await pause(1000);
              const memory = app.memoryMiB();
              row = { round, variant: variant.label, engine, doc, open, ...latency, memory };
              const actionDoc = docs.large.find(
                (d) => d.name === `branching chains ${ACTION_SIZE}`,
              );
              if (WITH_ACTIONS && doc === actionDoc) {
                actions.push({
                  variant: variant.label,
                  engine,
                  gaps: await measureActions(app, doc),
                });
                console.log(`  actions: ${JSON.stringify(actions.at(-1)!.gaps)}`);
              }
            } finally {
              await app.close();
            }
            // In a page of its own, once the other is gone (closing a window ends every
            // process the bench started): in the page of the open the large heap slows it down.
            rows.push({ ...row, reader: await readerTime(await start(), readerProbe, doc) });
            printRow(rows, rows.at(-1)!);
          }
        }
      }
    }
  } finally {
    await browser?.close();
  }
  printTables(rows, actions);
}

const fixed = (value: number | null | undefined, digits = 0) =>
  value === null || value === undefined || Number.isNaN(value) ? '-' : value.toFixed(digits);

/** Whether a figure keeps its limit: "ok", "NO", or "-" when one of them is missing or not held. */
function verdict(value: number | null, limit: number, held: boolean): string {
  if (value === null || Number.isNaN(value) || Number.isNaN(limit)) return '-';
  if (!held) return value <= limit ? '(ok)' : '(no)';
  return value <= limit ? 'ok' : 'NO';
}

function printRow(rows: Row[], row: Row) {
  const small = rows.find(
    (r) =>
      r.round === row.round &&
      r.variant === row.variant &&
      r.engine === row.engine &&
      r.doc.name === 'one node',
  );
  // The one-node open: from the pick to the editor on its root.
  const one = small?.open.editor ?? NaN;
  const reader = row.reader ?? NaN;
  const held = row.doc.size <= HELD_UP_TO;
  const ratio = (v: number | null, b: number | null | undefined) =>
    v === null || b === null || b === undefined ? '-' : `${(v / b).toFixed(1)}x`;
  const editorAndKey = (row.open.editor ?? NaN) + (row.open.keyFrame ?? NaN);
  const editorLimit = reader + 5 * one;
  const completeLimit = reader + 10 * one;
  const cells = [
    row.variant.padEnd(8),
    row.engine.padEnd(9),
    row.doc.name.padEnd(24),
    fixed(row.reader).padStart(6),
    fixed(row.open.editor).padStart(7),
    fixed(row.open.keyFrame).padStart(5),
    (row.open.keyDuringBuild ? 'y' : 'n').padStart(2),
    fixed(editorLimit).padStart(6),
    verdict(editorAndKey, editorLimit, held).padStart(4),
    fixed(row.open.complete).padStart(8),
    fixed(completeLimit).padStart(6),
    verdict(row.open.complete, completeLimit, held).padStart(4),
    fixed(row.open.gap).padStart(5),
    fixed(row.key).padStart(5),
    ratio(row.key, small?.key).padStart(6),
    fixed(row.click).padStart(5),
    ratio(row.click, small?.click).padStart(6),
    fixed(row.memory).padStart(5),
    ratio(row.memory, small?.memory).padStart(6),
  ];
  console.log(cells.join(' '));
}

function printTables(
  rows: Row[],
  actions: { variant: string; engine: string; gaps: Record<string, number> }[],
) {
  console.log('');
  console.log(
    'milliseconds from the pick of the file; limits and ratios against the one-node script of the same variant, engine and round',
  );
  console.log(
    [
      'variant '.padEnd(8),
      'engine   ',
      'document'.padEnd(24),
      'reader',
      ' editor',
      '  key',
      'b?',
      ' e+k<=',
      '    ',
      'complete',
      '   c<=',
      '    ',
      '  gap',
      ' type',
      '  t/1',
      'click',
      '  c/1',
      '  MiB',
      '  m/1',
    ].join(' '),
  );
  // Each document's rows together, both engines and every variant and round.
  const order = [...new Set(rows.map((row) => row.doc.name))];
  const sorted = [...rows].sort((a, b) => order.indexOf(a.doc.name) - order.indexOf(b.doc.name));
  for (const row of sorted) printRow(rows, row);
  console.log(
    'reader: decoding and reading the file in one go, in a fresh page of the same engine (median of 3); editor: first frame with the editor on the root;\n' +
      'key: a key pressed then, to the frame after it (b?: y when the chart was still being drawn); e+k<=: the limit for editor + key, the reader + 5 x the one-node open;\n' +
      'complete: first frame with every box and edge; c<=: its limit, the reader + 10 x the one-node open; (ok)/(no): a size beyond ' +
      `${HELD_UP_TO}, reported, not held;\n` +
      'gap: longest time without a frame or timer during the open; type, click: median key press / box click to the next frame with the chart complete\n' +
      '(- where boxes are too small to aim at); MiB: PSS of all the program processes (real window only)',
  );
  if (actions.length > 0) {
    console.log('');
    console.log(
      `longest time without a frame or timer, milliseconds, branching chains ${ACTION_SIZE}`,
    );
    const names = Object.keys(actions[0]!.gaps);
    console.log(['variant '.padEnd(8), 'engine   ', ...names.map((n) => n.padStart(18))].join(' '));
    for (const a of actions) {
      console.log(
        [
          a.variant.padEnd(8),
          a.engine.padEnd(9),
          ...names.map((n) => fixed(a.gaps[n]).padStart(18)),
        ].join(' '),
      );
    }
  }
}

await main();
