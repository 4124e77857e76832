import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { flowViewBoxRect, linePreview } from '../../ui/flow/model/flowGeometry.ts';
import { fitView } from '../../ui/flow/camera/flowViewport.ts';
import { layoutDialogueFlow } from '../../ui/flow/model/layoutDialogueFlow.ts';
import { generateDocument } from '../../bench/flowDocuments.ts';
import { pickFile } from './support/dialogueFiles.ts';
import { runAxe } from './support/axe.ts';
import { pressOn, tabTo } from './support/keyboard.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, flowBox } from './support/views.ts';

// A root with 100 responses, each leading down a chain: a block of boxes about 5 pixels wide at
// 800 x 600, well below the scale where their texts show.
const LARGE = generateDocument('branching chains', 1000);
const LAYOUT = layoutDialogueFlow(LARGE.tree, LARGE.rootId);
// One node after another: a row of boxes far too small for their texts, each with one response.
const CHAIN = generateDocument('long chain', 1000);
// A bushy tree of 20,000 nodes: at the fit, far below the scale where texts read.
const TREE = generateDocument('wide tree', 20_000);
const TREE_LAYOUT = layoutDialogueFlow(TREE.tree, TREE.rootId);

const wrapper = (page: Page) => page.locator('.visualizer-wrapper');
const drawing = (page: Page) => wrapper(page).locator('svg');
const picture = (page: Page) => wrapper(page).locator('canvas.flow-picture');
const boxes = (page: Page) => drawing(page).locator('g.flow-node');
const chartStop = (page: Page) => page.getByRole('application', { name: 'Dialogue Flow' });
const fitControl = (page: Page) => button(page, '[ FIT ]');
const spoken = (page: Page) => wrapper(page).locator('[aria-live="polite"]');

async function openLarge(page: Page) {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(LARGE));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 60_000 });
  await expect(picture(page)).toBeVisible({ timeout: 60_000 });
}

/** Where the middle of node `id`'s box is on the screen, through the drawing's own mapping. */
async function boxCentre(page: Page, id: string): Promise<{ x: number; y: number }> {
  const node = LAYOUT.nodes[LAYOUT.indexById.get(id)!]!;
  return drawing(page).evaluate(
    (svg, [x, y]) => {
      const point = new DOMPoint(x, y).matrixTransform((svg as SVGSVGElement).getScreenCTM()!);
      return { x: point.x, y: point.y };
    },
    [node.x + 100, node.y] as const,
  );
}

/** The picture's pixels (RGBA) around node `id`'s box: the box, its outline and a little more. */
async function pixelsAround(page: Page, id: string): Promise<number[]> {
  const node = LAYOUT.nodes[LAYOUT.indexById.get(id)!]!;
  return drawing(page).evaluate(
    (svg, [x, y]) => {
      const toScreen = (px: number, py: number) =>
        new DOMPoint(px, py).matrixTransform((svg as SVGSVGElement).getScreenCTM()!);
      const canvas = svg.parentElement!.querySelector('canvas')!;
      const at = canvas.getBoundingClientRect();
      const ratio = canvas.width / at.width;
      const from = toScreen(x - 10, y - 60);
      const to = toScreen(x + 210, y + 60);
      const left = Math.floor((from.x - at.left) * ratio);
      const top = Math.floor((from.y - at.top) * ratio);
      const width = Math.ceil((to.x - at.left) * ratio) - left;
      const height = Math.ceil((to.y - at.top) * ratio) - top;
      return [...canvas.getContext('2d')!.getImageData(left, top, width, height).data];
    },
    [node.x, node.y] as const,
  );
}

/** pixelsAround, once the picture has stopped changing there. */
async function settledPixelsAround(page: Page, id: string): Promise<number[]> {
  let last = await pixelsAround(page, id);
  for (let tries = 0; tries < 50; tries++) {
    await page.waitForTimeout(200);
    const now = await pixelsAround(page, id);
    if (now.every((value, i) => value === last[i])) return now;
    last = now;
  }
  throw new Error(`the picture around ${id} kept changing`);
}

async function ctrlWheel(page: Page, at: { x: number; y: number }, deltaY: number, turns: number) {
  await page.mouse.move(at.x, at.y);
  await page.keyboard.down('Control');
  for (let i = 0; i < turns; i++) await page.mouse.wheel(0, deltaY);
  await page.keyboard.up('Control');
}

const fittedViewBox = (page: Page) => drawing(page).getAttribute('viewBox');

/** The view box once the wheel turns sent so far have all been applied (two frames alike). */
async function settledViewBox(page: Page): Promise<string> {
  let last = await drawing(page).getAttribute('viewBox');
  for (;;) {
    await page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
    const now = await drawing(page).getAttribute('viewBox');
    if (now === last && now !== null) return now;
    last = now;
  }
}

test.describe.configure({ timeout: 120_000 });

test('a large chart is one picture; a click on a painted box makes its node current, a drag does not', async ({
  page,
  consoleErrors,
}) => {
  await openLarge(page);
  await expect(boxes(page)).toHaveCount(0);
  await expect(drawing(page).locator('path')).toHaveCount(1); // the arrowhead's own shape only
  await expect(fitControl(page)).toHaveCount(0);

  const ring = wrapper(page).locator('circle.flow-current-ring');
  /** How far the ring's centre is from a point, in CSS pixels. */
  const ringOff = async (at: { x: number; y: number }) => {
    const box = (await ring.boundingBox())!;
    return Math.hypot(box.x + box.width / 2 - at.x, box.y + box.height / 2 - at.y);
  };
  expect(await ringOff(await boxCentre(page, 'n0'))).toBeLessThan(1);
  const target = await boxCentre(page, 'n550');
  await page.mouse.click(target.x, target.y);
  await expect(editorTitle(page)).toHaveText('Node: n550');
  // Too far out to tell one box from the next, the current one has a ring.
  expect(await ringOff(target)).toBeLessThan(1);

  // Between two columns is background: nothing happens.
  await page.mouse.click(target.x + 4, target.y);
  await expect(editorTitle(page)).toHaveText('Node: n550');

  // A drag that starts on a box pans (the fitted chart has nowhere to go) and selects nothing.
  const other = await boxCentre(page, 'n700');
  await page.mouse.move(other.x, other.y);
  await page.mouse.down();
  await page.mouse.move(other.x + 30, other.y + 20, { steps: 4 });
  await page.mouse.up();
  await expect(editorTitle(page)).toHaveText('Node: n550');
  expect(consoleErrors).toEqual([]);
});

test('a click repaints what it changes: a box no longer current looks exactly as before it was', async ({
  page,
}) => {
  await openLarge(page);
  // Just past the scale where texts show, with every box near the view: still the picture, now a
  // scaled copy of the markup, which marks the current box in its own colours.
  const area = (await drawing(page).boundingBox())!;
  await ctrlWheel(page, { x: area.x + area.width / 2, y: area.y + area.height / 2 }, -203, 1);
  await expect(fitControl(page)).toBeVisible();
  await expect(boxes(page)).toHaveCount(0);
  const ids = ['n550', 'n640', 'n641'];
  const before = new Map<string, number[]>();
  for (const id of ids) before.set(id, await settledPixelsAround(page, id));

  const target = await boxCentre(page, 'n550');
  await page.mouse.click(target.x, target.y);
  await expect(editorTitle(page)).toHaveText('Node: n550');
  expect(await settledPixelsAround(page, 'n550')).not.toEqual(before.get('n550'));

  // Two clicks in quick succession: the second comes while the first's picture may be painting.
  for (const id of ['n640', 'n641']) {
    const next = await boxCentre(page, id);
    await page.mouse.click(next.x, next.y);
    await expect(editorTitle(page)).toHaveText(`Node: ${id}`);
  }
  expect(await settledPixelsAround(page, 'n550')).toEqual(before.get('n550'));
  expect(await settledPixelsAround(page, 'n640')).toEqual(before.get('n640'));
  expect(await settledPixelsAround(page, 'n641')).not.toEqual(before.get('n641'));
});

test('zoomed in, the boxes in view are markup with their texts; 0 and "[ FIT ]" go back to the whole chart', async ({
  page,
}) => {
  await openLarge(page);
  const fitted = await fittedViewBox(page);
  const target = await boxCentre(page, 'n550');
  await ctrlWheel(page, target, -100, 12);

  // The box under the pointer stayed under it, readable, with the texts of the markup.
  const box = flowBox(page, 'n550');
  await expect(box).toBeVisible();
  const line = linePreview(LARGE.tree.get('n550')!.line);
  await expect(box.locator('p')).toHaveText(['Warden', line, 'ID: n550']);
  const shown = (await box.locator('rect').boundingBox())!;
  expect(Math.abs(shown.x + shown.width / 2 - target.x)).toBeLessThan(shown.width / 2);
  expect(Math.abs(shown.y + shown.height / 2 - target.y)).toBeLessThan(shown.height / 2);
  // Only the stretch near the view is in the page.
  const count = await boxes(page).count();
  expect(count).toBeGreaterThan(0);
  expect(count).toBeLessThan(200);
  await expect(picture(page)).toHaveCount(0);

  // Dragging the background pans; a click on a box still selects it.
  const before = await drawing(page).getAttribute('viewBox');
  await page.mouse.move(target.x, target.y + 60);
  await page.mouse.down();
  await page.mouse.move(target.x - 80, target.y + 60, { steps: 5 });
  await page.mouse.up();
  await expect(drawing(page)).not.toHaveAttribute('viewBox', before!);
  await expect(editorTitle(page)).toHaveText('Node: n0');
  await box.click();
  await expect(editorTitle(page)).toHaveText('Node: n550');

  await expect(fitControl(page)).toBeVisible();
  await fitControl(page).click();
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);
  await expect(fitControl(page)).toHaveCount(0);
  await expect(picture(page)).toBeVisible();
  await expect(boxes(page)).toHaveCount(0);
  await expect(chartStop(page)).toBeFocused();

  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await expect(drawing(page)).not.toHaveAttribute('viewBox', fitted!);
  await page.keyboard.press('0');
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);
});

test('readable in one step: a double-click on the background zooms in around the pointer, Z around the current node', async ({
  page,
}) => {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(TREE));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 60_000 });
  await expect(picture(page)).toBeVisible({ timeout: 60_000 });
  const fitted = await fittedViewBox(page);
  /** Where node `id`'s box is on screen. */
  const centreOf = async (id: string) => {
    const node = TREE_LAYOUT.nodes[TREE_LAYOUT.indexById.get(id)!]!;
    return drawing(page).evaluate(
      (svg, [x, y]) => {
        const point = new DOMPoint(x, y).matrixTransform((svg as SVGSVGElement).getScreenCTM()!);
        return { x: point.x, y: point.y };
      },
      [node.x + 100, node.y] as const,
    );
  };
  const aim = await centreOf('n9000');
  await page.mouse.dblclick(aim.x, aim.y);
  // A box under the pointer, readable, with its texts: one of those that stood within a pixel or
  // two of it at the fit (where a pixel spans dozens of rows).
  const under = page
    .locator('.visualizer-wrapper svg g.flow-node')
    .filter({ has: page.locator('foreignObject') });
  await expect(under.first()).toBeVisible();
  let hit: string | null = null;
  for (const candidate of await under.all()) {
    const rect = (await candidate.locator('rect').boundingBox())!;
    if (
      rect.x <= aim.x &&
      aim.x <= rect.x + rect.width &&
      rect.y <= aim.y &&
      aim.y <= rect.y + rect.height
    ) {
      hit = (await candidate.getAttribute('aria-label'))!.replace(/^.* ID: /, '');
      expect(rect.width).toBeGreaterThanOrEqual(140);
      await expect(candidate.locator('p')).toHaveText([
        'Warden',
        linePreview(TREE.tree.get(hit)!.line),
        `ID: ${hit}`,
      ]);
    }
  }
  expect(hit).not.toBeNull();
  await chartStop(page).focus();
  await page.keyboard.press('0');
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);
  const was = await centreOf(hit!);
  expect(Math.hypot(was.x - aim.x, was.y - aim.y)).toBeLessThan(2);

  // Z: the current node in the middle, readable.
  await page.keyboard.press('z');
  const current = flowBox(page, 'n0');
  await expect(current.locator('p')).toHaveText([
    'Warden',
    linePreview(TREE.tree.get('n0')!.line),
    'ID: n0',
  ]);
  const area = (await drawing(page).boundingBox())!;
  const rect = (await current.locator('rect').boundingBox())!;
  expect(rect.x + rect.width / 2).toBeCloseTo(area.x + area.width / 2, -1);
  await fitControl(page).click();
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);
});

test('zoomed in, the map shows the whole chart: a click centres the view there, its rectangle drags, M and "[ MAP ]" toggle it, 0 hides it', async ({
  page,
}, testInfo) => {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(TREE));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 60_000 });
  await expect(picture(page)).toBeVisible({ timeout: 60_000 });
  const map = page.getByRole('img', { name: 'Chart map' });
  const mapControl = button(page, '[ MAP ]');
  await expect(map).toHaveCount(0);
  await expect(mapControl).toHaveCount(0);

  await chartStop(page).focus();
  await page.keyboard.press('z');
  await expect(map).toBeVisible();
  await expect(mapControl).toHaveAttribute('aria-pressed', 'true');
  // Never a stop of its own: the chart stays the one.
  expect(await map.evaluate((element) => element.querySelectorAll('[tabindex]').length)).toBe(0);
  expect(await map.getAttribute('tabindex')).toBeNull();
  const shot = await page.screenshot();
  await testInfo.attach('the map', { body: shot, contentType: 'image/png' });
  if (process.env.KVX_CHART_SHOTS)
    writeFileSync(join(process.env.KVX_CHART_SHOTS, 'map.png'), shot);

  // A click where node n15000 stands on the map centres the view there (to within a pixel of the
  // map, which spans dozens of rows), and the boxes there become the markup.
  const canvas = (await map.locator('canvas').boundingBox())!;
  const mapView = fitView(flowViewBoxRect(TREE_LAYOUT.nodes)!, canvas);
  const onMap = (id: string) => {
    const node = TREE_LAYOUT.nodes[TREE_LAYOUT.indexById.get(id)!]!;
    return {
      x: canvas.x + (node.x + 100 - mapView.left) * mapView.scale,
      y: canvas.y + (node.y - mapView.top) * mapView.scale,
    };
  };
  await expect(flowBox(page, 'n15000')).toHaveCount(0);
  const far = onMap('n15000');
  await page.mouse.click(far.x, far.y);
  const target = TREE_LAYOUT.nodes[TREE_LAYOUT.indexById.get('n15000')!]!;
  await expect
    .poll(async () => {
      const [, top, , height] = (await drawing(page).getAttribute('viewBox'))!
        .split(' ')
        .map(Number) as [number, number, number, number];
      return Math.abs(top + height / 2 - target.y) * mapView.scale;
    })
    .toBeLessThan(1.5);
  const near = boxes(page).filter({ has: page.locator('foreignObject') });
  await expect(near.first()).toBeVisible();
  const row = Number((await near.first().getAttribute('aria-label'))!.replace(/^.* ID: n/, ''));
  const shownNode = TREE_LAYOUT.nodes[TREE_LAYOUT.indexById.get(`n${row}`)!]!;
  expect(Math.abs(shownNode.y - target.y) * mapView.scale).toBeLessThan(2);
  await expect(editorTitle(page)).toHaveText('Node: n0');

  // Dragging the rectangle 30 pixels down moves the view 30 map pixels' worth down.
  const topOf = async () => Number((await drawing(page).getAttribute('viewBox'))!.split(' ')[1]);
  const before = await topOf();
  const rectangle = (await map.locator('.flow-map-view').boundingBox())!;
  const grip = { x: rectangle.x + rectangle.width / 2, y: rectangle.y + rectangle.height / 2 };
  await page.mouse.move(grip.x, grip.y);
  await page.mouse.down();
  await page.mouse.move(grip.x, grip.y + 30, { steps: 5 });
  await page.mouse.up();
  // (Within a few map pixels: the pointer's own positions are whole pixels.)
  expect(((await topOf()) - before) * mapView.scale).toBeGreaterThan(26);
  expect(((await topOf()) - before) * mapView.scale).toBeLessThan(34);

  const { violations } = await runAxe(page);
  expect(violations).toEqual([]);

  await chartStop(page).focus();
  await page.keyboard.press('m');
  await expect(map).toHaveCount(0);
  await expect(mapControl).toHaveAttribute('aria-pressed', 'false');
  await mapControl.click();
  await expect(map).toBeVisible();
  await chartStop(page).focus();
  await page.keyboard.press('0');
  await expect(map).toHaveCount(0);
  await expect(mapControl).toHaveCount(0);
});

test('the keyboard walks the graph from one tab stop, the live region says where, Enter jumps', async ({
  page,
}) => {
  await openLarge(page);
  await chartStop(page).focus();
  // The cursor starts on the current node.
  await expect(spoken(page)).toHaveText(
    `Warden: ${linePreview(LARGE.tree.get('n0')!.line)}, ID: n0, 100 responses`,
  );
  for (const [key, id] of [
    ['ArrowRight', 'n1'],
    ['ArrowDown', 'n2'],
    ['ArrowDown', 'n3'],
    ['ArrowUp', 'n2'],
    ['ArrowRight', 'n102'],
    ['ArrowLeft', 'n2'],
    ['ArrowRight', 'n102'],
  ] as const) {
    await page.keyboard.press(key);
    await expect(spoken(page)).toContainText(`ID: ${id}, 1 response`);
  }
  await expect(editorTitle(page)).toHaveText('Node: n0');
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).toHaveText('Node: n102');
  // The chart keeps the keyboard; its cursor is outlined.
  await expect(chartStop(page)).toBeFocused();
  await expect(drawing(page).locator('rect.flow-cursor')).toHaveCount(1);

  // Zoomed in, the cursor stays in view as it walks down the chain.
  await page.keyboard.press('+');
  for (let i = 0; i < 6; i++) await page.keyboard.press('+');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowRight');
  await expect(spoken(page)).toContainText('ID: n902');
  await expect(flowBox(page, 'n902')).toBeInViewport();
  const ring = (await drawing(page).locator('rect.flow-cursor').boundingBox())!;
  const area = (await drawing(page).boundingBox())!;
  expect(ring.x).toBeGreaterThanOrEqual(area.x - 10);
  expect(ring.x + ring.width).toBeLessThanOrEqual(area.x + area.width + 10);
});

test("the heading row's controls cover neither the heading nor each other, fitted or zoomed, narrow or wide", async ({
  page,
}) => {
  const overlaps = () =>
    wrapper(page).evaluate((chart) => {
      const heading = chart.querySelector('h3')!;
      const text = document.createRange();
      text.selectNodeContents(heading);
      const rects = [
        text.getBoundingClientRect(),
        ...[...chart.querySelectorAll('.flow-heading-controls button')].map((b) =>
          b.getBoundingClientRect(),
        ),
      ];
      const meet = (a: DOMRect, b: DOMRect) =>
        a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      return rects.flatMap((a, i) => rects.slice(i + 1).filter((b) => meet(a, b))).length;
    });
  for (const width of [800, 1280]) {
    await page.setViewportSize({ width, height: width === 800 ? 600 : 1000 });
    await page.goto('/');
    await button(page, '[ NEW DIALOGUE ]').click();
    await expect(button(page, '[ FIND ]')).toBeVisible();
    expect(await overlaps()).toBe(0);
    await chartStop(page).focus();
    await page.keyboard.press('+');
    await expect(fitControl(page)).toBeVisible();
    expect(await overlaps()).toBe(0);
  }
});

test('the current node changed while zoomed in is brought into view', async ({ page }) => {
  await openLarge(page);
  await ctrlWheel(page, await boxCentre(page, 'n0'), -100, 12);
  await expect(flowBox(page, 'n0')).toBeVisible();
  // Jump along a response far down the list: its box is out of sight.
  await page.getByRole('button', { name: 'JUMP TO: n100' }).click();
  await expect(editorTitle(page)).toHaveText('Node: n100');
  await expect(flowBox(page, 'n100')).toBeInViewport();
  await expect(flowBox(page, 'n100')).toHaveAttribute('aria-current', 'true');
});

test('the zoom stays through Test Mode, moved only to show the new current node; New and Load start fitted', async ({
  page,
}) => {
  await openLarge(page);
  const fitted = await fittedViewBox(page);
  await ctrlWheel(page, await boxCentre(page, 'n550'), -100, 12);
  await expect(flowBox(page, 'n550')).toBeVisible();
  const zoomed = await settledViewBox(page);
  const size = (await flowBox(page, 'n550').locator('rect').boundingBox())!;

  const throughTestMode = async (respond: boolean) => {
    await button(page, '[ Test Dialogue ]').click();
    await button(page, 'Start Test').click();
    if (respond) await page.locator('.player-option-button').first().click();
    await button(page, 'Exit Test Mode').click();
  };
  // Back at the same current node: the view is exactly as left, readable boxes and all.
  await throughTestMode(false);
  await expect(editorTitle(page)).toHaveText('Node: n0');
  await expect(fitControl(page)).toBeVisible();
  await expect(drawing(page)).toHaveAttribute('viewBox', zoomed);
  const again = (await flowBox(page, 'n550').locator('rect').boundingBox())!;
  expect(again.width).toBeCloseTo(size.width, 0);
  expect(again.height).toBeCloseTo(size.height, 0);
  await expect(picture(page)).toHaveCount(0);

  // The test ended on n1, out of sight: the view moves to it, at the same zoom.
  await throughTestMode(true);
  await expect(editorTitle(page)).toHaveText('Node: n1');
  await expect(fitControl(page)).toBeVisible();
  await expect(flowBox(page, 'n1')).toBeInViewport();
  const moved = (await flowBox(page, 'n1').locator('rect').boundingBox())!;
  expect(moved.width).toBeCloseTo(size.width, 0);
  await expect(drawing(page)).not.toHaveAttribute('viewBox', zoomed);

  // Another document, even the same file loaded again, opens fitted.
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(LARGE));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 60_000 });
  await expect(picture(page)).toBeVisible({ timeout: 60_000 });
  await expect(fitControl(page)).toHaveCount(0);
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);

  await ctrlWheel(page, await boxCentre(page, 'n550'), -100, 12);
  await expect(fitControl(page)).toBeVisible();
  await button(page, '[ New ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(flowBox(page, 'root')).toBeVisible();
  await expect(fitControl(page)).toHaveCount(0);
  await expect(drawing(page)).not.toHaveClass(/flow-zoomed/);
});

test('by keyboard alone, the zoom comes back from Test Mode and "[ FIT ]" undoes it', async ({
  page,
}) => {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(CHAIN));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 60_000 });
  await expect(picture(page)).toBeVisible({ timeout: 60_000 });
  const fitted = await fittedViewBox(page);

  await tabTo(page, chartStop(page));
  for (let i = 0; i < 8; i++) await page.keyboard.press('+');
  await expect(fitControl(page)).toBeVisible();
  const zoomed = (await drawing(page).getAttribute('viewBox'))!;
  await pressOn(page, button(page, '[ Test Dialogue ]'), 'Shift+Tab');
  await pressOn(page, button(page, 'Start Test'));
  await pressOn(page, button(page, 'Exit Test Mode'));
  await expect(editorTitle(page)).toHaveText('Node: n0');
  await expect(drawing(page)).toHaveAttribute('viewBox', zoomed);

  await pressOn(page, fitControl(page));
  await expect(drawing(page)).toHaveAttribute('viewBox', fitted!);
  await expect(fitControl(page)).toHaveCount(0);
  await expect(chartStop(page)).toBeFocused();
});

for (const [name, zoom] of [
  ['the picture', 0],
  ['a zoomed chart', 12],
] as const) {
  test(`axe-core finds nothing serious in ${name}`, async ({ page }) => {
    test.slow();
    await openLarge(page);
    if (zoom > 0) await ctrlWheel(page, await boxCentre(page, 'n0'), -100, zoom);
    await chartStop(page).focus();
    await page.keyboard.press('ArrowRight');
    const { violations } = await runAxe(page, '.visualizer-wrapper');
    const serious = violations.filter(
      (found) => found.impact === 'serious' || found.impact === 'critical',
    );
    expect(serious.filter((found) => found.id !== 'color-contrast')).toEqual([]);
  });
}
