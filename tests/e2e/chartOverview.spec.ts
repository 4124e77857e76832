import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { layoutDialogueFlow } from '../../ui/flow/model/layoutDialogueFlow.ts';
import { generateDocument, type DocumentShape } from '../../bench/flowDocuments.ts';
import { chartCoverage, ringPixels, type Pixels } from './support/chartCoverage.ts';
import { pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle } from './support/views.ts';

// At the fit, a chart too small for its texts shows its shape: every box leaves a mark that
// stands out against the panel, and the current node has a ring.

const ACCENT: readonly [number, number, number] = [0x2b, 0xff, 0x8b];

const SCRIPTS: readonly { name: string; shape: DocumentShape; size: number; ratio?: number }[] = [
  { name: 'a 200-node tree', shape: 'wide tree', size: 200 },
  { name: 'a 1,000-node chain', shape: 'long chain', size: 1000 },
  { name: 'a 20,000-node tree', shape: 'wide tree', size: 20_000 },
  { name: 'a 20,000-node long chain', shape: 'long chain', size: 20_000 },
  { name: 'a 50,000-node script', shape: 'branching chains', size: 50_000 },
  { name: 'a 20,000-node tree at pixel ratio 2', shape: 'wide tree', size: 20_000, ratio: 2 },
];

const drawing = (page: Page) => page.locator('.visualizer-wrapper svg');

/** The screenshot's pixels, decoded by the page itself. */
async function decode(page: Page, png: Buffer): Promise<Pixels> {
  const { base64, width, height } = await page.evaluate(async (encoded) => {
    const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d')!;
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return { base64: btoa(text), width: bitmap.width, height: bitmap.height };
  }, png.toString('base64'));
  return { data: Buffer.from(base64, 'base64'), width, height, channels: 4 };
}

test.describe.configure({ timeout: 180_000 });

for (const { name, shape, size, ratio } of SCRIPTS) {
  test.describe(name, () => {
    if (ratio !== undefined) test.use({ deviceScaleFactor: ratio });
    test(`at the fit, ${name} shows every box and the current node's ring`, async ({
      page,
    }, testInfo) => {
      const script = generateDocument(shape, size);
      const layout = layoutDialogueFlow(script.tree, script.rootId);
      await page.goto('/');
      await button(page, '[ NEW DIALOGUE ]').click();
      await expect(editorTitle(page)).toHaveText('Node: root');
      await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(script));
      await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 90_000 });
      await expect(page.locator('.flow-progress-done')).toHaveCount(1, { timeout: 90_000 });
      await expect(page.getByRole('button', { name: '[ FIT ]', exact: true })).toHaveCount(0);
      // The picture is painted in slices after the frame that asks for it.
      await page.waitForTimeout(500);

      const area = (await drawing(page).boundingBox())!;
      const matrix = await drawing(page).evaluate((svg) => {
        const m = (svg as SVGSVGElement).getScreenCTM()!;
        return [m.a, m.d, m.e, m.f] as const;
      });
      const pixelRatio = ratio ?? 1;
      const png = await page.screenshot({ clip: area, animations: 'disabled' });
      const dir = process.env.KVX_CHART_SHOTS;
      const file = `fit-${shape.replace(/ /g, '-')}-${size}${ratio ? `-x${ratio}` : ''}.png`;
      if (dir !== undefined) writeFileSync(join(dir, file), png);
      await testInfo.attach(file, { body: png, contentType: 'image/png' });
      const pixels = await decode(page, png);

      // Box centres in the screenshot's device pixels.
      const toShot = (x: number, y: number) => ({
        x: (matrix[0] * x + matrix[2] - area.x) * pixelRatio,
        y: (matrix[1] * y + matrix[3] - area.y) * pixelRatio,
      });
      const centres = layout.nodes.map((node) => toShot(node.x + 100, node.y));
      const whole = { x: 0, y: 0, width: pixels.width, height: pixels.height };
      const coverage = chartCoverage(pixels, whole, centres, 4 * pixelRatio);
      testInfo.annotations.push({
        type: 'coverage',
        description: `${coverage.cells - coverage.blank} of ${coverage.cells} cells`,
      });
      expect(coverage.cells).toBeGreaterThan(0);
      expect(coverage.blankExamples).toEqual([]);

      const root = layout.nodes[layout.indexById.get('n0')!]!;
      const ring = ringPixels(
        pixels,
        toShot(root.x + 100, root.y),
        5 * pixelRatio,
        10 * pixelRatio,
        ACCENT,
      );
      expect(ring).toBeGreaterThan(20 * pixelRatio);
    });
  });
}

test('at the fit of a 20,000-node tree, the keyboard cursor has a ring of at least 12 pixels too', async ({
  page,
}) => {
  const script = generateDocument('wide tree', 20_000);
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(script));
  await expect(editorTitle(page)).toHaveText('Node: n0', { timeout: 90_000 });
  await page.getByRole('application', { name: 'Dialogue Flow' }).focus();
  await page.keyboard.press('ArrowRight');
  const ring = (await page.locator('.visualizer-wrapper .flow-cursor').boundingBox())!;
  expect(ring.width).toBeGreaterThanOrEqual(12);
  expect(ring.height).toBeGreaterThanOrEqual(12);
  // The current node keeps its own ring meanwhile.
  await expect(page.locator('.visualizer-wrapper .flow-current-ring')).toHaveCount(1);
});
