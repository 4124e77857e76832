// Zoom and pan steps on the flow chart, and chart clicks, in both engines: headless Chromium
// (the built page) and the real window (the automation build of the host, driven through
// WebKitWebDriver under a private X server), 800 x 600. For each document: from the key that
// zooms ("+") or pans (Shift + arrow) with the chart focused, to the frame after it; then a
// click on a box (painted or drawn, aimed from the layout through the drawing's own mapping),
// zoomed in until the boxes are some 8 pixels wide, to the frame after it. Ratios are against
// the 100-node document of the same engine and run. Chromium shows the page as shipped (its
// scanline layer and the main panel's blur included); the real window's figures are taken with
// the scanline layer hidden, as before, so they compare with earlier runs.
//
//   npm run build && KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
//   npx tsx bench/zoomPan.ts [chromium|webkit|both]
// KVX_ZOOM_SIZES (default 100,20000,50000), KVX_ZOOM_SHAPES (default 'branching chains,next two').
import { chromium, type Browser, type Page } from '@playwright/test';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import config from '../playwright.config.ts';
import { writeDialogueScript } from '../ui/document/index.ts';
import { layoutDialogueFlow } from '../ui/flow/model/layoutDialogueFlow.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { generateDocument, type DocumentShape } from './flowDocuments.ts';
import { median } from './typingProbe.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';

const env = process.env;
const SIZES = (env.KVX_ZOOM_SIZES ?? '100,20000,50000').split(',').map(Number);
const SHAPES = (env.KVX_ZOOM_SHAPES ?? 'branching chains,next two').split(',') as DocumentShape[];
const engines =
  (process.argv[2] ?? 'both') === 'both' ? ['chromium', 'webkit'] : [process.argv[2]!];
const STEPS = 8;
const CLICKS = 10;
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Each chosen key, and each click on the chart, to the frame after it (bench/afterFrame.ts). */
const PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  window.kvxSteps = [];
  const measure = (event) => {
    const start = event.timeStamp;
    kvxAfterFrame(() => window.kvxSteps.push(performance.now() - start));
  };
  document.addEventListener('keydown', (event) => {
    if (['+', '-', '0', 'ArrowRight', 'ArrowLeft'].includes(event.key)) measure(event);
  }, true);
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('.visualizer-wrapper svg')) measure(event);
  }, true);
  if (window.kvxHideScanlines)
    for (const lines of document.querySelectorAll('.scanline-effect'))
      lines.style.setProperty('display', 'none', 'important');
})()`;
const TAKE = 'const f = window.kvxSteps; window.kvxSteps = []; return f;';
const CHART_DONE = "!!document.querySelector('.flow-progress-done')";

interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  /** Presses a key (with Shift when asked) on the focused chart. */
  key(key: 'plus' | 'zero' | 'right' | 'left', shift?: boolean): Promise<void>;
  clickAt(x: number, y: number): Promise<void>;
  close(): Promise<void>;
}

const CHROMIUM_KEYS = { plus: '+', zero: '0', right: 'ArrowRight', left: 'ArrowLeft' } as const;
const DRIVER_KEYS = { plus: '+', zero: '0', right: '\uE014', left: '\uE012' } as const;
const DRIVER_SHIFT = '\uE008';

async function startChromium(browser: Browser, dist: string): Promise<App> {
  const server = await startPageServer(dist);
  const context = await browser.newContext({ viewport: config.use?.viewport ?? null });
  await context.route(
    (url) => !url.href.startsWith(server.url),
    (route) => route.abort('internetdisconnected'),
  );
  const page: Page = await context.newPage();
  await page.goto(server.url);
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    key: (key, shift) => page.keyboard.press(`${shift ? 'Shift+' : ''}${CHROMIUM_KEYS[key]}`),
    clickAt: (x, y) => page.mouse.click(x, y),
    close: async () => {
      await context.close();
      await server.close();
    },
  };
}

async function startWindow(binary: string): Promise<App> {
  const { session, close } = await openAutomatedWindow(binary);
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    key: async (key, shift) => {
      const value = DRIVER_KEYS[key];
      const down = shift ? [{ type: 'keyDown', value: DRIVER_SHIFT }] : [];
      const up = shift ? [{ type: 'keyUp', value: DRIVER_SHIFT }] : [];
      await session.command('POST', '/actions', {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: [...down, { type: 'keyDown', value }, { type: 'keyUp', value }, ...up],
          },
        ],
      });
    },
    clickAt: (cx, cy) => session.clickAt(cx, cy),
    close,
  };
}

const waitUntil = (app: App, check: string, what: string, timeoutMs = 300_000) =>
  waitInPage((body) => app.run<boolean>(body), check, what, {
    timeoutMs,
    intervalMs: 50,
    askAgainOnError: true,
  });

interface Doc {
  name: string;
  path: string;
  /** Box centres in drawing units, for aiming clicks. */
  centres: [string, number, number][];
}

interface Row {
  engine: string;
  doc: string;
  zoom: number;
  pan: number;
  click: number;
}

/** Steps measured one at a time, each after the page has gone quiet. */
async function steps(app: App, press: () => Promise<void>, count: number): Promise<number[]> {
  await app.run(TAKE);
  for (let i = 0; i < count; i++) {
    await press();
    await pause(150);
  }
  return app.run<number[]>(TAKE);
}

async function measure(app: App, doc: Doc): Promise<Omit<Row, 'engine' | 'doc'>> {
  await app.run("document.querySelector('.visualizer-wrapper svg').focus();");
  const zooms = await steps(app, () => app.key('plus'), STEPS);
  let right = true;
  const pans = await steps(
    app,
    async () => {
      await app.key(right ? 'right' : 'left', true);
      right = !right;
    },
    STEPS,
  );
  await app.key('zero');
  await pause(300);
  // Zoom in until a box is some 8 pixels wide, then click two boxes near the middle in turn.
  for (let i = 0; i < 40; i++) {
    const width = await app.run<number>(
      "const m = document.querySelector('.visualizer-wrapper svg').getScreenCTM(); return m.a * 200;",
    );
    if (width >= 8) break;
    await app.key('plus');
    await pause(100);
  }
  const view = await app.run<[number, number, number, number]>(
    `const svg = document.querySelector('.visualizer-wrapper svg');
     const r = svg.getBoundingClientRect(); const m = svg.getScreenCTM().inverse();
     const a = new DOMPoint(r.left, r.top).matrixTransform(m), b = new DOMPoint(r.right, r.bottom).matrixTransform(m);
     return [a.x, a.y, b.x, b.y];`,
  );
  const inView = doc.centres.filter(
    ([, x, y]) => x > view[0] && x < view[2] && y > view[1] && y < view[3],
  );
  const middle = [(view[0] + view[2]) / 2, (view[1] + view[3]) / 2];
  inView.sort(
    (a, b) =>
      Math.hypot(a[1] - middle[0]!, a[2] - middle[1]!) -
      Math.hypot(b[1] - middle[0]!, b[2] - middle[1]!),
  );
  const targets = inView.slice(0, 2);
  await app.run(TAKE);
  for (let i = 0; i < CLICKS && targets.length === 2; i++) {
    const [id, x, y] = targets[i % 2]!;
    const [cx, cy] = await app.run<[number, number]>(
      `const p = new DOMPoint(${x}, ${y}).matrixTransform(document.querySelector('.visualizer-wrapper svg').getScreenCTM());
       return [Math.round(p.x), Math.round(p.y)];`,
    );
    await app.clickAt(cx, cy);
    await waitUntil(
      app,
      `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: ${id}'`,
      `a click on ${id}`,
      30_000,
    );
    await pause(150);
  }
  const clicks = await app.run<number[]>(TAKE);
  return { zoom: median(zooms), pan: median(pans), click: median(clicks) };
}

async function makeDocs(): Promise<Doc[]> {
  const folder = await mkdtemp(join(tmpdir(), 'kvx-zoom-'));
  const docs: Doc[] = [];
  for (const size of SIZES) {
    for (const shape of size <= 100 ? [SHAPES[0]!] : SHAPES) {
      const file = generateDocument(shape, size);
      const path = join(folder, `${shape.replace(/\W+/g, '-')}-${size}.npd`);
      await writeFile(path, writeDialogueScript(file));
      const layout = layoutDialogueFlow(file.tree, file.rootId);
      docs.push({
        name: `${shape} ${size}`,
        path,
        centres: layout.nodes.map((node) => [node.id, node.x + 100, node.y]),
      });
    }
  }
  return docs;
}

async function main() {
  const docs = await makeDocs();
  const rows: Row[] = [];
  const browser = engines.includes('chromium')
    ? await chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: config.use?.launchOptions?.args ?? [],
      })
    : undefined;
  try {
    for (const engine of engines) {
      for (const doc of docs) {
        const app =
          engine === 'chromium'
            ? await startChromium(browser!, resolve(env.KVX_DIST ?? 'dist'))
            : await startWindow(
                resolve(env.KVX_AUTOMATION_BINARY ?? 'build-automation/kvx-novaro'),
              );
        try {
          if (engine === 'webkit') await app.run('window.kvxHideScanlines = true;');
          await app.run(PROBE);
          await app.pick(doc.path);
          await waitUntil(
            app,
            `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: n0' && ${CHART_DONE}`,
            doc.name,
          );
          await pause(1000);
          rows.push({ engine, doc: doc.name, ...(await measure(app, doc)) });
          console.log(JSON.stringify(rows.at(-1)));
        } finally {
          await app.close();
        }
      }
    }
  } finally {
    await browser?.close();
  }
  console.log('');
  console.log(
    'median milliseconds from the input event to the frame after it; ratios against the 100-node chart of the same engine',
  );
  console.log(
    [
      'engine   ',
      'document'.padEnd(24),
      '  zoom',
      '   z/1',
      '   pan',
      '   p/1',
      ' click',
      '   c/1',
    ].join(' '),
  );
  for (const row of rows) {
    const base = rows.find((r) => r.engine === row.engine && r.doc.endsWith(' 100'));
    const ratio = (v: number, b: number | undefined) =>
      b === undefined ? '-' : `${(v / b).toFixed(1)}x`;
    console.log(
      [
        row.engine.padEnd(9),
        row.doc.padEnd(24),
        row.zoom.toFixed(0).padStart(6),
        ratio(row.zoom, base?.zoom).padStart(6),
        row.pan.toFixed(0).padStart(6),
        ratio(row.pan, base?.pan).padStart(6),
        row.click.toFixed(0).padStart(6),
        ratio(row.click, base?.click).padStart(6),
      ].join(' '),
    );
  }
}

await main();
