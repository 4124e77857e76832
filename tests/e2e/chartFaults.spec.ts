import type { Locator, Page } from '@playwright/test';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { generateDocument } from '../../bench/flowDocuments.ts';
import { pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { pixelDifference } from './support/pixels.ts';
import { button, editorTitle, flowBox } from './support/views.ts';

// Small faults of the chart: the first drag on a zoomed chart, the box's texts, the heading's
// controls over the drawing of a narrow window.

const drawing = (page: Page) => page.locator('.visualizer-wrapper svg');

/**
 * Where the underscore of an id element stands (the glyph's box, as the text's layout gives it),
 * and a part of the box of the same size where no text is (the id line's far right).
 */
export async function underscoreAreas(id: Locator) {
  return id.evaluate((element) => {
    const text = element.firstChild!;
    const at = text.textContent!.indexOf('_');
    const range = document.createRange();
    range.setStart(text, at);
    range.setEnd(text, at + 1);
    const glyph = range.getBoundingClientRect();
    const line = element.getBoundingClientRect();
    const block = element.parentElement!.getBoundingClientRect();
    // The glyph's box and a little below it, within what the box shows.
    const mark = {
      x: glyph.x,
      y: glyph.y,
      width: glyph.width,
      height: Math.min(glyph.height + 2, block.bottom - glyph.y + 2),
    };
    return { mark, blank: { ...mark, x: line.right - mark.width - 2 } };
  });
}
const chartStop = (page: Page) => page.getByRole('application', { name: 'Dialogue Flow' });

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

async function loadScript(page: Page, script: string, first: string) {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await pickFile(page, button(page, '[ Load .npd ]'), script);
  await expect(editorTitle(page)).toHaveText(`Node: ${first}`, { timeout: 60_000 });
}

const viewBox = async (page: Page) =>
  (await drawing(page).getAttribute('viewBox'))!.split(' ').map(Number) as [
    number,
    number,
    number,
    number,
  ];

test('the first drag on a chart zoomed in by the wheel pans it, and does not jump to the current node', async ({
  page,
}) => {
  await loadScript(page, writeDialogueScript(generateDocument('long chain', 200)), 'n0');
  const area = (await drawing(page).boundingBox())!;
  // Zoomed in far from the current node (the chain's first box, at the left end).
  const at = { x: area.x + area.width * 0.8, y: area.y + area.height / 2 };
  await page.mouse.move(at.x, at.y);
  await page.keyboard.down('Control');
  for (let i = 0; i < 15; i++) await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await expect(button(page, '[ FIT ]')).toBeVisible();
  await expect(chartStop(page)).not.toBeFocused();
  const [left, top, width] = await viewBox(page);
  const scale = area.width / width;

  await page.mouse.move(at.x, at.y + 40);
  await page.mouse.down();
  await page.mouse.move(at.x - 60, at.y + 40, { steps: 6 });
  await page.mouse.up();
  const [movedLeft, movedTop] = await viewBox(page);
  expect(movedLeft - left).toBeCloseTo(60 / scale, 0);
  expect(movedTop).toBeCloseTo(top, 3);
  await expect(editorTitle(page)).toHaveText('Node: n0');
});

test.describe('the texts of a box', () => {
  // Three words, each too wide to share a line with another.
  const LONG_LINE = 'WWWWWWWWW WWWWWWWWW WWWWWWWWW';
  const script = [
    'NPCName "Gatekeeper"',
    '',
    nodeBlock('gate_greeting', 'Halt.', ['the-keeper-of-the-gate-at-night-greets']),
    nodeBlock('the-keeper-of-the-gate-at-night-greets', LONG_LINE, ['gate greeting']),
    nodeBlock('gate greeting', 'Halt.', []),
  ].join('\n');

  async function zoomOnto(page: Page, id: string) {
    await loadScript(page, script, 'gate_greeting');
    await flowBox(page, id).click();
    await chartStop(page).focus();
    // Close enough to read the texts at the size they are set in.
    await page.keyboard.press('z');
    for (let i = 0; i < 2; i++) await page.keyboard.press('+');
    // The map stands over the drawing's corner.
    await page.keyboard.press('m');
    await expect(flowBox(page, id)).toBeVisible();
  }

  test('an id keeps its underscores: the underscore leaves a mark where it stands in the box', async ({
    page,
  }) => {
    await zoomOnto(page, 'gate_greeting');
    const id = flowBox(page, 'gate_greeting').locator('.node-id');
    await expect(id).toHaveText('ID: gate_greeting');
    const { mark, blank } = await underscoreAreas(id);
    const drawn = await page.screenshot({ clip: mark, animations: 'disabled' });
    const empty = await page.screenshot({ clip: blank, animations: 'disabled' });
    const { visible } = await pixelDifference(page, drawn, empty);
    expect(visible).toBeGreaterThan(0);
  });

  test('a box keeps its speaker line whatever its text: three lines of text and an id that wraps', async ({
    page,
  }) => {
    const id = 'the-keeper-of-the-gate-at-night-greets';
    await zoomOnto(page, id);
    const speaker = flowBox(page, id).locator('.node-speaker');
    await expect(speaker).toHaveText('Gatekeeper');
    const { height, fontSize } = await speaker.evaluate((element) => ({
      height: element.getBoundingClientRect().height,
      fontSize: parseFloat(getComputedStyle(element).fontSize),
    }));
    const scale = await drawing(page).evaluate((svg) => (svg as SVGSVGElement).getScreenCTM()!.a);
    expect(height).toBeGreaterThanOrEqual(fontSize * scale);
    // The id shows whole too: the line gives way, not the speaker or the id.
    const idShown = await flowBox(page, id)
      .locator('.node-id')
      .evaluate((element) => {
        const block = element.parentElement!.getBoundingClientRect();
        const own = element.getBoundingClientRect();
        return own.bottom <= block.bottom + 0.5 && own.height > 0;
      });
    expect(idShown).toBe(true);
  });
});

test('in a narrow window, the controls over a zoomed chart fade under the pointer so the boxes beneath show', async ({
  page,
}) => {
  await loadScript(page, writeDialogueScript(generateDocument('branching chains', 300)), 'n0');
  await chartStop(page).focus();
  await page.keyboard.press('z');
  const controls = page.locator('.flow-heading-controls');
  await expect(button(page, '[ FIT ]')).toBeVisible();
  const overlay = (await controls.boundingBox())!;
  const area = (await drawing(page).boundingBox())!;
  // At 800 x 600 the controls stand over the drawing.
  expect(overlay.y).toBeGreaterThanOrEqual(area.y);
  const opacity = () =>
    controls.evaluate((element) =>
      [...element.children].map((child) => Number(getComputedStyle(child).opacity)),
    );
  expect(await opacity()).toEqual([1, 1, 1]);
  // The pointer in the gap between two of them: all fade.
  const fit = (await button(page, '[ FIT ]').boundingBox())!;
  await page.mouse.move(fit.x + fit.width + 2, fit.y + fit.height / 2);
  await expect.poll(async () => Math.max(...(await opacity()))).toBeLessThan(0.5);
  // On a control, that one stands out whole to be pressed.
  await page.mouse.move(fit.x + fit.width / 2, fit.y + fit.height / 2);
  await expect.poll(async () => (await opacity())[0]).toBe(1);
  await button(page, '[ FIT ]').click();
  await expect(button(page, '[ FIT ]')).toHaveCount(0);
});
