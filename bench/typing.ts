// How fast the editor answers with a large document on screen, in headless Chromium:
// the time from a key press in the NPC line to the next painted frame, and from a click
// on a flow chart box to the frame that shows the new marking; for a generated
// document (5,000 nodes unless given) beside the default document. Where the large chart is
// painted as one picture, the clicks go to boxes of the picture zoomed in until they are some
// 8 pixels wide (see chartAim.ts).
// The page is measured as shipped (scanline layer and the main panel's 2px backdrop blur
// included) and, for the guard figure, the same page with the blur removed.
// Build the page first, then run:
//   KVX_DIST=/tmp/kvx-me/dist npx vite build && KVX_DIST=/tmp/kvx-me/dist npx tsx bench/typing.ts [nodes]
import { chromium, type Browser, type Page } from '@playwright/test';
import config from '../playwright.config.ts';
import { writeDialogueScript } from '../ui/document/index.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';
import {
  aimAtBox,
  boxCentres,
  CHART_DONE,
  clickTargets,
  MARKUP_SHOWN,
  type BoxCentres,
  type ChartDriver,
} from './chartAim.ts';
import { generateDocument } from './flowDocuments.ts';
import {
  INSTALL_PROBE,
  median,
  printTypingTable,
  type Figures,
  type TypingRun,
} from './typingProbe.ts';

const LARGE_SIZE = Number(process.argv[2] ?? 5_000);
const KEY_PRESSES = 40;
const CLICKS = 20;
/** Pause between inputs, so that each one meets an idle page like a typist's would. */
const PAUSE_MS = 60;

async function takeFigures(page: Page): Promise<Figures> {
  return page.evaluate<Figures>(
    '(() => { const f = window.kvxProbe; window.kvxProbe = { handled: [], painted: [] }; return f; })()',
  );
}

const settle = (page: Page) => page.waitForTimeout(PAUSE_MS);

/** Takes the main panel's backdrop blur out of the page, and nothing else (the page's own rules allow no style sheet of ours, but styles set on its elements). */
const NO_BLUR = `for (const panel of document.querySelectorAll('.main-wrapper'))
  panel.style.setProperty('backdrop-filter', 'none', 'important');`;

async function openDocument(browser: Browser, url: string, script: string | null, blur = true) {
  const page = await browser.newPage({ viewport: config.use?.viewport ?? null });
  await page.route(
    (target) => !target.href.startsWith(url),
    (route) => route.abort('internetdisconnected'),
  );
  await page.goto(url);
  if (script === null) {
    await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).click();
  } else {
    await page
      .locator('input[type="file"]')
      .first()
      .setInputFiles({
        name: 'generated.npd',
        mimeType: 'text/plain',
        buffer: Buffer.from(script, 'utf-8'),
      });
  }
  await page.locator('.visualizer-wrapper svg').waitFor();
  if (!blur) {
    await page.evaluate(NO_BLUR);
    const left = await page.evaluate(
      "[...document.querySelectorAll('*')].filter((e) => getComputedStyle(e).backdropFilter !== 'none').length",
    );
    if (left !== 0) throw new Error('the blur is still there');
  }
  return page;
}

const driverOf = (page: Page): ChartDriver => ({
  run: (body) => page.evaluate(`(() => { ${body} })()`),
  pressPlus: () => page.keyboard.press('+'),
});

/** Clicks the middle of a box with the mouse, as a user would. */
async function clickBox(page: Page, centres: BoxCentres, id: string) {
  const [x, y] = await aimAtBox(driverOf(page), centres, id);
  await page.mouse.click(x, y);
}

async function measureClicks(
  page: Page,
  centres: BoxCentres,
  ids: readonly [string, string],
): Promise<Figures> {
  await takeFigures(page);
  for (let i = 0; i < CLICKS; i++) {
    const id = ids[i % 2]!;
    await clickBox(page, centres, id);
    await page
      .locator('.dialogue-editor h3')
      .filter({ hasText: `Node: ${id}` })
      .waitFor();
    await settle(page);
  }
  return takeFigures(page);
}

async function measureTyping(page: Page, currentId: string): Promise<Figures> {
  const line = page.locator('#line');
  await line.focus();
  await page.keyboard.press('End');
  await settle(page);
  await takeFigures(page);
  for (let i = 0; i < KEY_PRESSES; i++) {
    await page.keyboard.press('x');
    await settle(page);
  }
  const figures = await takeFigures(page);
  // The last key must have reached the box of the node being typed into; a painted chart
  // shows no texts to check.
  if (!(await driverOf(page).run<boolean>(MARKUP_SHOWN))) return figures;
  const preview = page.locator(`g.flow-node[aria-label$="ID: ${currentId}"] .node-line`);
  const text = (await line.inputValue()).slice(0, 50);
  if (!(await preview.textContent())?.startsWith(text.slice(0, 40))) {
    throw new Error('the chart did not follow the typing');
  }
  return figures;
}

/** Rounds alternate the two documents, so a slow spell of the machine hits both alike. */
const ROUNDS = Number(process.env.KVX_BENCH_ROUNDS ?? 3);

const pooled = (runs: Figures[]): Figures => ({
  handled: runs.flatMap((run) => run.handled),
  painted: runs.flatMap((run) => run.painted),
});

async function measureSmall(
  browser: Browser,
  url: string,
  centres: BoxCentres,
  blur = true,
): Promise<TypingRun> {
  // The default document, plus two responses so there is a box to click.
  const small = await openDocument(browser, url, null, blur);
  await small.evaluate(INSTALL_PROBE);
  const typing = await measureTyping(small, 'root');
  for (let i = 0; i < 2; i++) await small.getByRole('button', { name: 'Add Response' }).click();
  const leaves = await small
    .locator('g.flow-node')
    .evaluateAll((boxes) =>
      boxes.slice(1).map((box) => box.getAttribute('aria-label')!.split('ID: ').pop()!),
    );
  const clicks = await measureClicks(small, centres, [leaves[0]!, leaves[1]!]);
  await small.close();
  return { typing, clicks };
}

async function measureLarge(
  browser: Browser,
  url: string,
  script: string,
  centres: BoxCentres,
  blur = true,
): Promise<TypingRun> {
  const large = await openDocument(browser, url, script, blur);
  await large.locator('.dialogue-editor h3').filter({ hasText: 'Node: n0' }).waitFor();
  await large.waitForFunction(CHART_DONE, undefined, { timeout: 300_000 });
  await large.evaluate(INSTALL_PROBE);
  const boxCount = await large.locator('g.flow-node').count();
  if (boxCount !== 0 && boxCount !== LARGE_SIZE) {
    throw new Error(`expected ${LARGE_SIZE} boxes or the picture, saw ${boxCount} boxes`);
  }
  // Two boxes far apart in the walk; typing goes into one in the middle of the chart.
  const ids = await clickTargets(driverOf(large), centres, [
    `n${Math.floor(LARGE_SIZE * 0.51)}`,
    `n${LARGE_SIZE - 1}`,
  ]);
  const clicks = await measureClicks(large, centres, ids);
  await clickBox(large, centres, ids[0]);
  await large
    .locator('.dialogue-editor h3')
    .filter({ hasText: `Node: ${ids[0]}` })
    .waitFor();
  const typing = await measureTyping(large, ids[0]);
  await large.close();
  return { typing, clicks };
}

async function main() {
  const server = await startPageServer(process.env.KVX_DIST ?? 'dist');
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: config.use?.launchOptions?.args ?? [],
  });
  try {
    const file = generateDocument('branching chains', LARGE_SIZE);
    const script = writeDialogueScript(file);
    const centres = boxCentres(file);
    const small: TypingRun[] = [];
    const large: TypingRun[] = [];
    const smallNoBlur: TypingRun[] = [];
    const largeNoBlur: TypingRun[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      small.push(await measureSmall(browser, server.url, centres));
      large.push(await measureLarge(browser, server.url, script, centres));
      smallNoBlur.push(await measureSmall(browser, server.url, centres, false));
      largeNoBlur.push(await measureLarge(browser, server.url, script, centres, false));
    }
    const pool = (runs: TypingRun[]): TypingRun => ({
      typing: pooled(runs.map((run) => run.typing)),
      clicks: pooled(runs.map((run) => run.clicks)),
    });
    printTypingTable(
      `as shipped: median milliseconds from the input event, ${ROUNDS} rounds`,
      LARGE_SIZE,
      pool(small),
      pool(large),
    );
    printTypingTable(
      `the main panel's blur removed: median milliseconds from the input event, ${ROUNDS} rounds`,
      LARGE_SIZE,
      pool(smallNoBlur),
      pool(largeNoBlur),
    );
    // The guard: a key to its frame as shipped against the same page without the blur.
    const keyFrame = (runs: TypingRun[]) => median(pool(runs).typing.painted);
    for (const [name, shipped, bare] of [
      ['one node', small, smallNoBlur],
      [`${LARGE_SIZE} nodes`, large, largeNoBlur],
    ] as const) {
      const [a, b] = [keyFrame(shipped), keyFrame(bare)];
      console.log(
        `key -> frame, ${name}: as shipped ${a.toFixed(1)} ms, blur removed ${b.toFixed(1)} ms, ${(a / b).toFixed(2)}x`,
      );
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
