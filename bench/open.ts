// Opening large scripts, and the everyday actions with one open, in both engines: headless
// Chromium (the built page) and the real window (the automation build of the host, in
// WebKitGTK, driven through WebKitWebDriver under a private X server, 800 x 600).
// For each document: from the pick of the file to the first frame with the editor on the
// root, the key press into the NPC line made right then (to the frame after it), the first
// frame with the whole chart, and the longest time the page answered nothing meanwhile;
// then key press and box click to the next frame with the chart complete. Beside them the
// one-node script of the same run, with ratios, and the first read of the same file in a fresh
// page of the same engine and run (from its pick: getting its bytes, decoding them and reading
// them in one go, as the page must do anyway), against which the open is held: editor + key
// within that read + 5 x the one-node open, the whole chart within that read + 10 x the
// one-node open; in the real window also against 450 and 650 ms outright. The longest gap is
// held to 250 ms. The limits hold at 20,000 nodes; larger scripts are reported only. Memory is
// that of all the program's processes (PSS), in the real window. Chromium shows the page
// exactly as shipped, scanline layer and blur included; the real window's moving scanlines are
// hidden by the bench, as their cost there is not the chart's. One table for both engines, each
// document's rows together, then where the first read's time goes.
//
//   npm run build && KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
//   npx tsx bench/open.ts [chromium|webkit|both]
// Variants side by side, alternated per round (label=dist folder:automation binary, ';'-separated,
// optionally :a source tree whose reader the first read is taken with, this one's by default):
//   KVX_OPEN_VARIANTS='before=/tmp/old/dist:/tmp/old/kvx-novaro:/tmp/old;after=dist:build-automation/kvx-novaro'
// KVX_OPEN_SIZES (default 20000,50000,100000; sizes above 20,000 are reported, not held),
// KVX_OPEN_SHAPES (default all), KVX_OPEN_ROUNDS (1; the table then gives medians),
// KVX_OPEN_REPORTED_ROUNDS (rounds for the sizes reported only; KVX_OPEN_ROUNDS), KVX_OPEN_ACTIONS=0 leaves out the actions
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
import { READER_INPUT, type ReaderFigures } from './readerPage.ts';
import { readerProbeScript } from './readerProbe.ts';
import { INSTALL_PROBE, median, type Figures } from './typingProbe.ts';

const env = process.env;
const SIZES = (env.KVX_OPEN_SIZES ?? '20000,50000,100000').split(',').map(Number);
const SHAPES = (env.KVX_OPEN_SHAPES?.split(',') ?? DOCUMENT_SHAPES) as DocumentShape[];
const ROUNDS = Number(env.KVX_OPEN_ROUNDS ?? 1);
const REPORTED_ROUNDS = Math.min(ROUNDS, Number(env.KVX_OPEN_REPORTED_ROUNDS ?? ROUNDS));
const WITH_ACTIONS = env.KVX_OPEN_ACTIONS !== '0';
const WITH_LATENCY = env.KVX_OPEN_LATENCY !== '0';
const LATENCY_SIZES = (env.KVX_OPEN_LATENCY_SIZES ?? '20000').split(',').map(Number);
const ACTION_SIZE = SIZES.includes(Number(env.KVX_OPEN_ACTION_SIZE ?? 20000))
  ? Number(env.KVX_OPEN_ACTION_SIZE ?? 20000)
  : Math.max(...SIZES);
/** The largest script the limits hold for; larger ones are reported only. */
const HELD_UP_TO = 20_000;
/** Outright limits in the real window: editor + key, and the whole chart. */
const WINDOW_EDITOR_MS = 450;
const WINDOW_COMPLETE_MS = 650;
/** The longest the page may answer nothing while a script opens. */
const GAP_MS = 250;
const engines =
  (process.argv[2] ?? 'both') === 'both' ? ['chromium', 'webkit'] : [process.argv[2]!];

interface Variant {
  label: string;
  dist: string;
  binary: string;
  /** The tree holding bench/readerPage.ts and the reader it measures. */
  source: string;
}
const variants: Variant[] = (env.KVX_OPEN_VARIANTS ?? 'current=dist:build-automation/kvx-novaro')
  .split(';')
  .map((item) => {
    const [label, paths] = item.split('=') as [string, string];
    const [dist, binary, source = '.'] = paths.split(':') as [string, string, string?];
    return { label, dist: resolve(dist), binary: resolve(binary), source: resolve(source) };
  });

const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));
const FILE_INPUT = 'input[type="file"]';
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
  /** The file's length in bytes. */
  bytes: number;
  /** Children of the complete drawing: the definitions, the drawn edges and the boxes. */
  children: number;
  /** Two boxes far apart, to click in turn. */
  clickIds: [string, string];
}

/** One running page in one engine: what the bench needs of it. */
interface App {
  run<T>(body: string): Promise<T>;
  /** Picks the file at `path` into the file input `selector` (the page's own by default). */
  pick(path: string, selector?: string): Promise<void>;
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
    pick: (path, selector = FILE_INPUT) => page.locator(selector).first().setInputFiles(path),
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
  // As shipped: scanline layer and blur stay.
  await app.run(`${OPEN_PROBE}; ${INSTALL_PROBE};`);
  return app;
}

async function startWindow(binary: string): Promise<App> {
  const { session, driver, home, close } = await openAutomatedWindow(binary);
  await session.execute(`${HIDE_SCANLINES} ${OPEN_PROBE}; ${INSTALL_PROBE};`);
  return {
    run: (body) => session.execute(body),
    pick: async (path, selector = FILE_INPUT) =>
      session.sendKeys(await session.find(selector), path),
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
    const bytes = new TextEncoder().encode(writeDialogueScript(file));
    await writeFile(path, bytes);
    const layout = layoutDialogueFlow(file.tree, file.rootId);
    const drawnEdges = layout.edgeEnds.filter((end, i) => i % 2 === 1 && end >= 0).length;
    return {
      name,
      shape,
      size,
      path,
      rootTitle: `Node: ${file.rootId}`,
      bytes: bytes.length,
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
  /** The first read of the file in a fresh page of this engine. */
  reader: ReaderFigures | null;
}

/** Warm reads after the first, for comparison. */
const WARM_ROUNDS = 3;

/**
 * The first read of `doc` in the fresh page `app` (closed after): the file picked as the page
 * picks one, and read from the input's change event, like the page's own work (not inside the
 * driver's call: in the real window that ran slower).
 */
async function readerTime(app: App, probe: string, doc: Doc): Promise<ReaderFigures> {
  try {
    await app.run(probe);
    await app.pick(doc.path, READER_INPUT);
    await waitUntil(
      app,
      "'kvxReaderFigures' in window || 'kvxReaderError' in window",
      'the reader',
      patienceMs(doc.size),
    );
    const error = await app.run<string | null>('return window.kvxReaderError ?? null;');
    if (error !== null) throw new Error(`${doc.name}: the reader failed: ${error}`);
    return await app.run<ReaderFigures>('return window.kvxReaderFigures;');
  } finally {
    await app.close();
  }
}

async function main() {
  const docs = await makeDocs();
  const rows: Row[] = [];
  const actions: { variant: string; engine: string; gaps: Record<string, number> }[] = [];
  const readerProbes = new Map<Variant, string>();
  for (const variant of variants) {
    readerProbes.set(variant, await readerProbeScript(WARM_ROUNDS, variant.source));
  }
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
            if (doc.size > HELD_UP_TO && round >= REPORTED_ROUNDS) continue;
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
            rows.push({
              ...row,
              reader: await readerTime(await start(), readerProbes.get(variant)!, doc),
            });
            printRow(rows, rows.at(-1)!);
          }
        }
      }
    }
  } finally {
    await browser?.close();
  }
  printTables(ROUNDS > 1 ? mediansOverRounds(rows) : rows, actions);
}

/** Middle values, for figures taken over several rounds. */
function middle(values: (number | null)[]): number | null {
  const taken = values.filter((value): value is number => value !== null && !Number.isNaN(value));
  return taken.length === 0 ? null : median(taken);
}

/** One row per variant, engine and document: the median of each figure over the rounds. */
function mediansOverRounds(rows: Row[]): Row[] {
  const groups = new Map<string, Row[]>();
  for (const row of rows) {
    const key = `${row.variant}\n${row.engine}\n${row.doc.name}`;
    groups.set(key, [...(groups.get(key) ?? []), row]);
  }
  return [...groups.values()].map((group) => {
    const of = (pick: (row: Row) => number | null) => middle(group.map(pick));
    const readers = group.map((row) => row.reader).filter((r) => r !== null);
    const phase = (pick: (r: ReaderFigures) => number) => middle(readers.map(pick)) ?? NaN;
    return {
      ...group[0]!,
      round: 0,
      open: {
        editor: of((row) => row.open.editor),
        complete: of((row) => row.open.complete),
        keyFrame: of((row) => row.open.keyFrame),
        gap: of((row) => row.open.gap) ?? NaN,
        keyDuringBuild: group.some((row) => row.open.keyDuringBuild === true),
      },
      key: of((row) => row.key),
      click: of((row) => row.click),
      memory: of((row) => row.memory),
      reader:
        readers.length === 0
          ? null
          : {
              bytes: phase((r) => r.bytes),
              decode: phase((r) => r.decode),
              lines: phase((r) => r.lines),
              document: phase((r) => r.document),
              first: phase((r) => r.first),
              warm: phase((r) => r.warm),
            },
    };
  });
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
  const reader = row.reader?.first ?? NaN;
  const held = row.doc.size <= HELD_UP_TO;
  const inWindow = row.engine === 'webkit';
  const ratio = (v: number | null, b: number | null | undefined) =>
    v === null || b === null || b === undefined ? '-' : `${(v / b).toFixed(1)}x`;
  const editorAndKey = (row.open.editor ?? NaN) + (row.open.keyFrame ?? NaN);
  const editorLimit = reader + 5 * one;
  const completeLimit = reader + 10 * one;
  const cells = [
    row.variant.padEnd(8),
    row.engine.padEnd(9),
    row.doc.name.padEnd(24),
    fixed(reader).padStart(5),
    fixed(row.open.editor).padStart(6),
    fixed(row.open.keyFrame).padStart(4),
    (row.open.keyDuringBuild ? 'y' : 'n').padStart(2),
    fixed(editorAndKey).padStart(5),
    fixed(editorLimit).padStart(5),
    verdict(editorAndKey, editorLimit, held).padStart(4),
    fixed(row.open.complete).padStart(8),
    fixed(completeLimit).padStart(5),
    verdict(row.open.complete, completeLimit, held).padStart(4),
    (inWindow ? verdict(editorAndKey, WINDOW_EDITOR_MS, held) : '').padStart(4),
    (inWindow ? verdict(row.open.complete, WINDOW_COMPLETE_MS, held) : '').padStart(4),
    fixed(row.open.gap).padStart(5),
    verdict(row.open.gap, GAP_MS, held).padStart(4),
    fixed(row.key).padStart(5),
    ratio(row.key, small?.key).padStart(5),
    fixed(row.click).padStart(5),
    ratio(row.click, small?.click).padStart(5),
    fixed(row.memory).padStart(5),
    ratio(row.memory, small?.memory).padStart(5),
  ];
  console.log(cells.join(' '));
}

function printTables(
  rows: Row[],
  actions: { variant: string; engine: string; gaps: Record<string, number> }[],
) {
  console.log('');
  console.log(
    (ROUNDS > 1
      ? `medians of ${ROUNDS} rounds (sizes above ${HELD_UP_TO}: of ${REPORTED_ROUNDS}); `
      : '') +
      'milliseconds from the pick of the file; limits and ratios against the one-node script of the same variant, engine and round;\n' +
      'Chromium shows the page exactly as shipped (scanline layer and blur included), the real window (webkit) with its moving scanlines hidden',
  );
  console.log(
    [
      'variant '.padEnd(8),
      'engine   ',
      'document'.padEnd(24),
      ' read',
      'editor',
      ' key',
      'b?',
      '  e+k',
      '   <=',
      '    ',
      'complete',
      '   <=',
      '    ',
      ' 450',
      ' 650',
      '  gap',
      ' 250',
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
    'read: the first read of the file in a fresh page of the same engine, from its pick: its bytes got, decoded and read in one go;\n' +
      'editor: first frame with the editor on the root; key: a key pressed then, to the frame after it (b?: y when the chart was still being drawn);\n' +
      'e+k: editor + key; <=: its limit, read + 5 x the one-node open; complete: first frame with every box and edge; <=: its limit, read + 10 x the one-node open;\n' +
      `450, 650: editor + key and complete against ${WINDOW_EDITOR_MS} and ${WINDOW_COMPLETE_MS} ms, real window only; ` +
      `gap: longest time without a frame or timer during the open; 250: the gap against ${GAP_MS} ms;\n` +
      `ok/NO: a limit kept or not, held up to ${HELD_UP_TO} nodes; (ok)/(no): a larger script, reported, not held;\n` +
      'type, click: median key press / box click to the next frame with the chart complete (- where not taken or boxes are too small to aim at);\n' +
      'MiB: PSS of all the program processes (real window only)',
  );
  console.log('');
  console.log(
    "where the first read's time goes, milliseconds (warm: the median of later reads, decode and read)",
  );
  console.log(
    [
      'variant '.padEnd(8),
      'engine   ',
      'document'.padEnd(24),
      '   MB',
      'bytes',
      'decode',
      'lines',
      'document',
      'first',
      ' warm',
    ].join(' '),
  );
  for (const row of sorted) {
    const r = row.reader;
    if (r === null || row.doc.size === 1) continue;
    console.log(
      [
        row.variant.padEnd(8),
        row.engine.padEnd(9),
        row.doc.name.padEnd(24),
        (row.doc.bytes / 1e6).toFixed(1).padStart(5),
        fixed(r.bytes).padStart(5),
        fixed(r.decode).padStart(6),
        fixed(r.lines).padStart(5),
        fixed(r.document).padStart(8),
        fixed(r.first).padStart(5),
        fixed(r.warm).padStart(5),
      ].join(' '),
    );
  }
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
