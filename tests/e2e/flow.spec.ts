import type { Locator, Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { flowBox, sidebarValue } from './support/views.ts';
import { pixelDifference } from './support/pixels.ts';

async function openNewDialogue(page: Page) {
  await page.goto('/');
  await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).click();
  await expect(chart(page)).toBeVisible();
}

/** Loads dialogue script text through the front page's hidden file input. */
async function loadScript(page: Page, script: string) {
  await page.goto('/');
  await page.locator('input[type="file"]').setInputFiles({
    name: 'dialogue.npd',
    mimeType: 'text/plain',
    buffer: Buffer.from(script, 'utf-8'),
  });
  await expect(chart(page)).toBeVisible();
}

/** A node block of the script format, with one response line per link target. */
function nodeBlock(id: string, line: string, links: string[]): string {
  const responses = links.map(
    (target) =>
      `          int=4 Reaction=REACTION_NEUTRAL playertext "To ${target}" linkto "${target}"  notes ""`,
  );
  const options = links.length === 0 ? [] : ['      options {', ...responses, '              }'];
  return [
    `Node "${id}"`,
    'notes ""',
    'is_wtg = false',
    '{',
    `NPCText "${line}"`,
    ...options,
    '}',
    '',
  ].join('\n');
}

const wrapper = (page: Page) => page.locator('.visualizer-wrapper');
const chart = (page: Page) => wrapper(page).locator('svg');
const boxes = (page: Page) => chart(page).locator('g.flow-node');
const box = flowBox;
const edgePaths = (page: Page) => chart(page).locator(':scope > path');
const nodeTitle = (page: Page) => page.locator('.dialogue-editor h3');
const addResponse = (page: Page) => page.getByRole('button', { name: 'Add Response' });

/** Adds a response to the current node and gives the new target's id. */
async function addResponseTarget(page: Page): Promise<string> {
  const before = await boxes(page).count();
  await addResponse(page).click();
  await expect(boxes(page)).toHaveCount(before + 1);
  const jump = page.getByRole('button', { name: /^JUMP TO: / }).last();
  return ((await jump.textContent()) ?? '').replace('JUMP TO: ', '');
}

/** The colour a theme variable gives, written as computed styles write colours. */
async function themeColour(page: Page, variable: string): Promise<string> {
  return page.evaluate((name) => {
    const probe = document.createElement('div');
    probe.style.color = `var(${name})`;
    document.body.append(probe);
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  }, variable);
}

/** The paint a curve or box is drawn with. */
function paintOf(element: Element) {
  const style = getComputedStyle(element);
  return [style.stroke, style.strokeWidth, style.fill, style.markerEnd];
}

async function expectMarked(rect: Locator, current: boolean) {
  const page = rect.page();
  const stroke = await themeColour(page, current ? '--accent-color-primary' : '--border-color');
  const fill = await themeColour(page, current ? '--bg-color-light' : '--bg-color-dark');
  // The marking fades from box to box over a fifth of a second.
  await expect.poll(() => rect.evaluate(paintOf)).toEqual([stroke, '2px', fill, 'none']);
}

test.describe('the drawing', () => {
  test('the default document: heading, sizes, view box, marker and one current box', async ({
    page,
    consoleErrors,
  }) => {
    await openNewDialogue(page);
    await expect(wrapper(page).locator('h3')).toHaveText('Dialogue Flow');
    await expect(chart(page)).toHaveAttribute('width', '100%');
    await expect(chart(page)).toHaveAttribute('height', 'calc(100% - 70px)');
    await expect(chart(page)).toHaveAttribute('viewBox', '-25 -75 250 150');

    const marker = chart(page).locator('defs marker#arrow');
    for (const [name, value] of [
      ['viewBox', '0 0 10 10'],
      ['refX', '8'],
      ['refY', '5'],
      ['markerWidth', '6'],
      ['markerHeight', '6'],
      ['orient', 'auto-start-reverse'],
    ]) {
      await expect(marker).toHaveAttribute(name!, value!);
    }
    await expect(marker.locator('path')).toHaveAttribute('d', 'M 0 0 L 10 5 L 0 10 z');
    await expect(marker.locator('path')).toHaveAttribute('fill', 'var(--accent-color-primary)');

    await expect(boxes(page)).toHaveCount(1);
    await expect(edgePaths(page)).toHaveCount(0);
    const root = box(page, 'root');
    await expect(root).toHaveAttribute('transform', 'translate(0, -50)');
    const rect = root.locator('rect.node-rect');
    for (const [name, value] of [
      ['width', '200'],
      ['height', '100'],
      ['rx', '4'],
      ['ry', '4'],
    ]) {
      await expect(rect).toHaveAttribute(name!, value!);
    }
    await expectMarked(rect, true);
    const text = root.locator('foreignObject.node-text');
    await expect(text).toHaveAttribute('x', '8');
    await expect(text).toHaveAttribute('y', '8');
    await expect(text).toHaveAttribute('width', '184');
    await expect(text).toHaveAttribute('height', '84');
    await expect(text.locator('p')).toHaveText(['Narrator', 'A new story begins...', 'ID: root']);
    expect(consoleErrors).toEqual([]);
  });

  test('box fills come from declared colours, not the fallback', async ({ page }) => {
    await openNewDialogue(page);
    await addResponseTarget(page);
    const fills = await boxes(page)
      .locator('rect.node-rect')
      .evaluateAll((rects) => rects.map((rect) => getComputedStyle(rect).fill));
    // An undeclared variable would leave the SVG default, black.
    expect(fills[0]).toBe('rgb(36, 50, 36)');
    expect(fills[1]).toBe('rgb(31, 29, 23)');
  });

  test('two responses: boxes one column right, curves to the middle of their left sides', async ({
    page,
    consoleErrors,
  }) => {
    await openNewDialogue(page);
    const first = await addResponseTarget(page);
    const second = await addResponseTarget(page);
    await expect(chart(page)).toHaveAttribute('viewBox', '-25 -150 550 300');
    await expect(box(page, first)).toHaveAttribute('transform', 'translate(300, -125)');
    await expect(box(page, second)).toHaveAttribute('transform', 'translate(300, 25)');
    await expect(edgePaths(page)).toHaveCount(2);
    const drawn = await edgePaths(page).evaluateAll((paths) =>
      paths.map((path) => path.getAttribute('d')),
    );
    expect(drawn).toEqual(['M 200 0 C 250 0, 250 -75, 300 -75', 'M 200 0 C 250 0, 250 75, 300 75']);
    const paint = [await themeColour(page, '--border-color'), '2px', 'none', 'url("#arrow")'];
    for (const path of await edgePaths(page).all())
      expect(await path.evaluate(paintOf)).toEqual(paint);
    // Edges are drawn before boxes, so boxes cover them; the arrow's definition comes last.
    const order = await chart(page).evaluate((svg) =>
      [...svg.children].map((child) => child.tagName),
    );
    expect(order).toEqual(['path', 'path', 'g', 'g', 'g', 'defs']);
    await expect(box(page, first).locator('p')).toHaveText(['Narrator', '...', `ID: ${first}`]);
    expect(consoleErrors).toEqual([]);
  });

  test('typing a line redraws its preview, cut at 50 code units', async ({ page }) => {
    await openNewDialogue(page);
    const line = page.locator('#line');
    await line.fill('x'.repeat(50));
    await expect(box(page, 'root').locator('p').nth(1)).toHaveText('x'.repeat(50));
    await line.press('End');
    await line.press('y');
    await expect(box(page, 'root').locator('p').nth(1)).toHaveText(`${'x'.repeat(50)}...`);
  });
});

test.describe('a loaded conversation', () => {
  test('first visits set the columns; links back, to itself and across columns are all drawn', async ({
    page,
    consoleErrors,
  }) => {
    await loadScript(
      page,
      [
        'NPCName "Warden"',
        '',
        nodeBlock('root', 'Halt.', ['A', 'B', 'root']),
        nodeBlock('A', 'Papers.', ['B', 'root']),
        nodeBlock('B', 'Go on.', []),
      ].join('\n'),
    );
    await expect(chart(page)).toHaveAttribute('viewBox', '-25 -75 850 150');
    // B is first met through A, so it stands in column 2 although the root links to it.
    await expect(box(page, 'A')).toHaveAttribute('transform', 'translate(300, -50)');
    await expect(box(page, 'B')).toHaveAttribute('transform', 'translate(600, -50)');
    const paths = await edgePaths(page).evaluateAll((all) => all.map((p) => p.getAttribute('d')));
    expect(paths).toEqual([
      'M 200 0 C 250 0, 250 0, 300 0', // root-A
      'M 500 0 C 550 0, 550 0, 600 0', // A-B
      'M 500 0 C 550 0, -50 0, 0 0', // A-root, back to the left side of the root
      'M 200 0 C 250 0, 550 0, 600 0', // root-B, across two columns
      'M 200 0 C 250 0, -50 0, 0 0', // root-root, beneath its own box
    ]);
    await expect(box(page, 'root').locator('p')).toHaveText(['Warden', 'Halt.', 'ID: root']);
    // Named by what it shows, so speech input can reach it by its visible words.
    await expect(box(page, 'root')).toHaveAccessibleName('Warden Halt. ID: root');
    expect(consoleErrors).toEqual([]);
  });

  for (const [name, metadata] of [
    ['no speaker name', ''],
    ['an empty speaker name', 'NPCName ""'],
  ]) {
    test(`${name} shows "???" in every box`, async ({ page }) => {
      await loadScript(
        page,
        [metadata, '', nodeBlock('root', 'Hm.', ['A']), nodeBlock('A', 'Well.', [])].join('\n'),
      );
      await expect(boxes(page).locator('p.node-speaker')).toHaveText(['???', '???']);
    });
  }
});

test.describe('choosing a node', () => {
  test('a click makes the node current and moves the marking', async ({ page, consoleErrors }) => {
    await openNewDialogue(page);
    const target = await addResponseTarget(page);
    await box(page, target).click();
    await expect(nodeTitle(page)).toHaveText(`Node: ${target}`);
    await expectMarked(box(page, target).locator('rect'), true);
    await expectMarked(box(page, 'root').locator('rect'), false);
    await expect(box(page, target)).toHaveAttribute('aria-current', 'true');
    expect(consoleErrors).toEqual([]);
  });

  test('a click on the current box appends it once more', async ({ page }) => {
    await openNewDialogue(page);
    await box(page, 'root').click();
    // The path is now root, root: one back step still shows the root.
    const back = page.getByRole('button', { name: 'Back' });
    await expect(back).toBeVisible();
    await back.click();
    await expect(nodeTitle(page)).toHaveText('Node: root');
    await expect(back).toHaveCount(0);
  });

  for (const [key, name] of [
    ['Enter', 'Enter'],
    [' ', 'Space'],
  ] as const) {
    test(`${name} selects a focused box without changing where it is drawn`, async ({ page }) => {
      await openNewDialogue(page);
      const target = await addResponseTarget(page);
      const targetBox = box(page, target);
      const transform = await targetBox.getAttribute('transform');
      await targetBox.focus();
      await expect(targetBox).toBeFocused();
      await page.keyboard.press(key);
      await expect(nodeTitle(page)).toHaveText(`Node: ${target}`);
      await expectMarked(targetBox.locator('rect'), true);
      await expect(targetBox).toHaveAttribute('transform', transform ?? '');
    });
  }
});

test.describe('a chart too small to read', () => {
  /** A chain of `length` nodes, which the chart draws as one long row of boxes. */
  const chainScript = (length: number) =>
    [
      'NPCName "Warden"',
      '',
      ...Array.from({ length }, (_, i) =>
        nodeBlock(`n${i}`, `Line ${i} of the long road.`, i + 1 < length ? [`n${i + 1}`] : []),
      ),
    ].join('\n');
  const texts = (page: Page) => chart(page).locator('foreignObject.node-text');
  /** Device pixels per drawing unit. */
  const scale = (page: Page) =>
    chart(page).evaluate((svg) => (svg as SVGSVGElement).getScreenCTM()!.a * devicePixelRatio);

  test('under half a device pixel the chart is one picture showing its shape, markup past the cut', async ({
    page,
  }, testInfo) => {
    await loadScript(page, chainScript(30));
    const picture = wrapper(page).locator('canvas.flow-picture');
    await expect(picture).toBeVisible();
    await expect(boxes(page)).toHaveCount(0);
    await expect(edgePaths(page)).toHaveCount(0);
    // Widen the window until the largest text (14 units) is a hair under the cut.
    for (let round = 0; round < 6; round++) {
      const size = 14 * (await scale(page));
      if (size > 0.497 && size < 0.5) break;
      const width = page.viewportSize()!.width;
      await page.setViewportSize({ width: Math.round((width * 0.4985) / size), height: 600 });
      await expect.poll(async () => 14 * (await scale(page))).not.toBe(size);
    }
    const size = 14 * (await scale(page));
    expect(size).toBeLessThan(0.5);
    expect(size).toBeGreaterThan(0.49);
    await expect(picture).toBeVisible();
    // The chain stands at the drawing's left end, centred in height: zooming around that point
    // leaves its first boxes, curves and arrowheads (and the current box) where they are.
    const area = (await chart(page).boundingBox())!;
    const clip = { x: area.x, y: area.y + area.height / 2 - 12, width: 32, height: 24 };
    const painted = await page.screenshot({ clip, animations: 'disabled' });

    // The least zoom in (a touchpad's pinch) crosses the cut: the chart as markup.
    await page.mouse.move(area.x, area.y + area.height / 2);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, Math.log(size / 0.5005) / 0.002);
    await page.keyboard.up('Control');
    await expect(boxes(page)).toHaveCount(30);
    await expect(picture).toHaveCount(0);
    const crossed = 14 * (await scale(page));
    expect(crossed).toBeGreaterThanOrEqual(0.5);
    expect(crossed).toBeLessThan(0.505);
    const drawn = await page.screenshot({ clip, animations: 'disabled' });
    const { mean, largest, visible } = await pixelDifference(page, painted, drawn);
    await testInfo.attach('painted at the cut', { body: painted, contentType: 'image/png' });
    await testInfo.attach('drawn at the cut', { body: drawn, contentType: 'image/png' });
    testInfo.annotations.push({
      type: 'difference',
      description: `mean ${mean.toFixed(3)}, largest ${largest}, visible ${visible}`,
    });
    // Below the cut the picture shows the boxes as marks that stand out (the overview), past it
    // the markup draws them as they are: the two differ plainly.
    expect(mean).toBeGreaterThan(1);
    expect(visible).toBeGreaterThan(20);
    expect(largest).toBeGreaterThan(100);
  });

  test('the texts come back when the drawing grows and go again when it shrinks', async ({
    page,
  }) => {
    await loadScript(page, chainScript(30));
    await expect(wrapper(page).locator('canvas')).toBeVisible();
    await expect(boxes(page)).toHaveCount(0);
    await page.setViewportSize({ width: 2400, height: 1800 });
    expect(14 * (await scale(page))).toBeGreaterThan(0.5);
    await expect(texts(page)).toHaveCount(30);
    for (const text of await texts(page).all()) await expect(text).toBeVisible();
    await expect(box(page, 'n29').locator('p')).toHaveText([
      'Warden',
      'Line 29 of the long road.',
      'ID: n29',
    ]);
    await page.setViewportSize({ width: 800, height: 600 });
    await expect(boxes(page)).toHaveCount(0);
    await expect(wrapper(page).locator('canvas')).toBeVisible();
  });

  test('a chart that shrinks as the chain grows leaves its texts out at the cut', async ({
    page,
  }) => {
    await loadScript(page, chainScript(20));
    await expect(texts(page).first()).toBeVisible();
    await box(page, 'n19').click();
    // Each new response at the end of the chain adds a column and scales the drawing down.
    for (let i = 0; i < 5; i++) {
      await addResponse(page).click();
      await page
        .getByRole('button', { name: /^JUMP TO: / })
        .last()
        .click();
    }
    await expect(sidebarValue(page, 'Nodes')).toHaveText('25');
    await expect(wrapper(page).locator('canvas')).toBeVisible();
    expect(14 * (await scale(page))).toBeLessThan(0.5);
    await expect(boxes(page)).toHaveCount(0);
  });
});
