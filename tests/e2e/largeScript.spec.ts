import type { Page } from '@playwright/test';
import { KeyedMap, writeDialogueScript, type DialogueFile } from '../../ui/document/index.ts';
import { edgePath, linePreview } from '../../ui/flow/model/flowGeometry.ts';
import { layoutDialogueFlow } from '../../ui/flow/model/layoutDialogueFlow.ts';
import { INVALID_FILE_ERROR, NODELESS_SCRIPT, pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, errorLine, expectFrontPage, sidebarValue } from './support/views.ts';
import { runAxe } from './support/axe.ts';

/**
 * `chains` chains of `length` nodes hanging off a root: the chart fills a block, and each
 * node is `${prefix}<number>`, the root being `${prefix}0`.
 */
function chainsDocument(prefix: string, chains: number, length: number): DialogueFile {
  const size = 1 + chains * length;
  const nodes = Array.from({ length: size }, (_, i) => {
    const targets = i === 0 ? Array.from({ length: chains }, (_, c) => c + 1) : [i + chains];
    return {
      id: `${prefix}${i}`,
      line: `Line ${i}: the wind carries ash over the broken road tonight, again.`,
      notes: '',
      is_wtg: false,
      options: targets
        .filter((target) => target < size)
        .map((target, k) => ({
          id: `${prefix}${i}_${k}`,
          playertext: `To ${target}`,
          linkto: `${prefix}${target}`,
          intcheck: 4,
          reaction: 'REACTION_NEUTRAL',
          notes: '',
        })),
    };
  });
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
    rootId: `${prefix}0`,
  };
}

const LARGE = chainsDocument('n', 100, 50);
const LARGE_BOXES = LARGE.tree.size;
const SECOND = chainsDocument('m', 40, 25);

const chart = (page: Page) => page.locator('.visualizer-wrapper svg');
const boxes = (page: Page) => chart(page).locator('g.flow-node');
const progress = (page: Page) => page.locator('.visualizer-wrapper').getByRole('progressbar');
const picture = (page: Page) => page.locator('.visualizer-wrapper canvas');

/** Pixels of the picture that are not the background: painted boxes and curves. */
function paintedPixels(page: Page): Promise<number> {
  return picture(page).evaluate((canvas: HTMLCanvasElement) => {
    const data = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
    let painted = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i]! > 0) painted++;
    return painted;
  });
}
/** Loads `file` from the toolbar and waits for the editor to show its root. */
async function load(page: Page, file: DialogueFile) {
  await pickFile(page, button(page, '[ Load .npd ]'), writeDialogueScript(file));
  await expect(editorTitle(page)).toHaveText(`Node: ${file.rootId}`, { timeout: 60_000 });
}

/** Loads `file` and waits until its chart is complete. */
async function loadDrawn(page: Page, file: DialogueFile) {
  await load(page, file);
  await expect(progress(page)).toHaveCount(0, { timeout: 120_000 });
}

/** Opens the editor on a fresh document, ready to load from the toolbar. */
async function openEditor(page: Page) {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
}

test.describe.configure({ timeout: 180_000 });

test('the editor shows first, then the chart as one picture, with a progress note meanwhile', async ({
  page,
  consoleErrors,
}) => {
  await openEditor(page);
  // Every frame notes whether the editor shows the new root, the boxes drawn, the picture and the note.
  await page.evaluate(`(() => {
    window.kvxFrames = [];
    const look = () => {
      window.kvxFrames.push([
        document.querySelector('.dialogue-editor h3')?.textContent === 'Node: n0',
        document.querySelectorAll('.visualizer-wrapper g.flow-node').length,
        !!document.querySelector('.visualizer-wrapper canvas'),
        document.querySelector('.visualizer-wrapper [role=progressbar]')?.checkVisibility({ visibilityProperty: true }) === true,
      ]);
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  })()`);
  await load(page, LARGE);
  // A key pressed while the chart may still be drawn goes into the editor at once.
  await page.getByLabel('NPC Line').press('End');
  await page.getByLabel('NPC Line').press('!');
  await expect(page.getByLabel('NPC Line')).toHaveValue(/again\.!$/);
  await expect(picture(page)).toBeVisible({ timeout: 120_000 });
  await expect(progress(page)).toHaveCount(0);
  // The picture is painted: the chart panel holds pixels of the boxes' colours.
  await expect.poll(() => paintedPixels(page)).toBeGreaterThan(100);

  const frames = (await page.evaluate('window.kvxFrames')) as [boolean, number, boolean, boolean][];
  const fromEditor = frames.slice(frames.findIndex(([editor]) => editor));
  // The editor's first frame has none of the chart yet, only the note.
  expect(fromEditor[0]).toEqual([true, 0, false, true]);
  // No box is ever an element of its own; the note goes with the picture's first frame.
  for (const [, count, painted, note] of fromEditor) {
    expect(count).toBe(0);
    expect(note).toBe(!painted);
  }
  expect(fromEditor.at(-1)).toEqual([true, 0, true, false]);
  expect(consoleErrors).toEqual([]);
});

test('at a readable scale the complete chart holds every box and edge with its markup', async ({
  page,
}) => {
  await page.setViewportSize({ width: 2400, height: 1800 });
  await openEditor(page);
  await loadDrawn(page, SECOND);

  const layout = layoutDialogueFlow(SECOND.tree, SECOND.rootId);
  const drawn = await chart(page).evaluate((svg) =>
    [...svg.children].map((child) =>
      child.tagName === 'g'
        ? [
            child.getAttribute('aria-label'),
            child.getAttribute('transform'),
            [...child.querySelectorAll('rect.node-rect')].length,
            [...child.querySelectorAll('foreignObject.node-text')]
              .map((text) => ['x', 'y', 'width', 'height'].map((a) => text.getAttribute(a)))
              .join(' '),
            [...child.querySelectorAll('p')].map((p) => p.textContent),
          ]
        : [child.tagName, child.getAttribute('d'), getComputedStyle(child).markerEnd],
    ),
  );
  const edges = layout.edges.map((_, i) => {
    const source = layout.nodes[layout.edgeEnds[2 * i]!]!;
    const target = layout.nodes[layout.edgeEnds[2 * i + 1]!]!;
    return ['path', edgePath(source.x + 200, source.y, target.x, target.y), 'url("#arrow")'];
  });
  const boxMarkup = layout.nodes.map((node) => [
    `Warden ${linePreview(node.data.line)} ID: ${node.id}`,
    `translate(${node.x}, ${node.y - 50})`,
    1,
    '8,8,184,84',
    ['Warden', linePreview(node.data.line), `ID: ${node.id}`],
  ]);
  expect(drawn.length).toBe(1 + edges.length + boxMarkup.length);
  expect(drawn.slice(0, edges.length)).toEqual(edges);
  expect(drawn.slice(edges.length, -1)).toEqual(boxMarkup);
  expect(drawn.at(-1)).toEqual(['defs', null, 'none']);
});

test('below a readable scale the chart is a picture; widened, every box stands where the layout puts it, with its texts', async ({
  page,
}) => {
  await openEditor(page);
  await loadDrawn(page, SECOND);
  await expect(picture(page)).toBeVisible();
  await expect(boxes(page)).toHaveCount(0);
  // Each rectangle's corner in the drawing's own units, whatever moves it there.
  const corners = () =>
    boxes(page).evaluateAll((groups) =>
      groups.map((group) => {
        const rect = group.querySelector('rect')!;
        const toDrawing = rect.ownerSVGElement!.getScreenCTM()!.inverse();
        const corner = new DOMPoint(rect.x.baseVal.value, rect.y.baseVal.value).matrixTransform(
          toDrawing.multiply(rect.getScreenCTM()!),
        );
        // + 0 turns a rounded -0 into 0.
        return [Math.round(corner.x) + 0, Math.round(corner.y) + 0];
      }),
    );
  const layout = layoutDialogueFlow(SECOND.tree, SECOND.rootId);
  const expected = layout.nodes.map((node) => [node.x, node.y - 50]);

  await page.setViewportSize({ width: 1000, height: 700 });
  await expect(chart(page).locator('foreignObject')).toHaveCount(SECOND.tree.size, {
    timeout: 60_000,
  });
  expect(await corners()).toEqual(expected);
});

test('a script loaded while a chart is being drawn replaces it; nothing of the first shows', async ({
  page,
}) => {
  // Large enough that the boxes' texts show, so the first chart is drawn in slices.
  await page.setViewportSize({ width: 1700, height: 800 });
  await openEditor(page);
  await load(page, LARGE);
  await expect(progress(page)).toBeVisible();
  // From the first frame that shows the second script, note every box of the first.
  await page.evaluate(`(() => {
    window.kvxStale = [];
    const look = () => {
      if (document.querySelector('.dialogue-editor h3')?.textContent === 'Node: m0') {
        const stale = document.querySelectorAll('.visualizer-wrapper g.flow-node[aria-label*="ID: n"]');
        if (stale.length > 0) window.kvxStale.push(stale.length);
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  })()`);
  await loadDrawn(page, SECOND);
  await expect(boxes(page)).toHaveCount(SECOND.tree.size);
  await page.waitForTimeout(500);
  expect(await page.evaluate('window.kvxStale')).toEqual([]);
  const ids = await boxes(page).evaluateAll((all) =>
    all.map((g) => g.getAttribute('aria-label')!.split('ID: ').pop()),
  );
  const walk = layoutDialogueFlow(SECOND.tree, SECOND.rootId).nodes;
  expect(ids).toEqual(walk.map((node) => node.id));
});

/** Long enough that reading it takes several slices on any machine. */
const HUGE = chainsDocument('h', 100, 300);

/**
 * Picks `first` from the toolbar and, while it is still being read (right after the first
 * slice of its reading: the pick is made from a task queued as its bytes arrive), picks
 * `second`. Meanwhile every frame is watched for the root of `first` in the editor.
 */
async function pickDuringRead(page: Page, first: DialogueFile, second: string) {
  await page.evaluate(
    ([firstTitle, secondText]) => {
      const w = window as unknown as { kvxFirstShown: number };
      w.kvxFirstShown = 0;
      const look = () => {
        if (document.querySelector('.dialogue-editor h3')?.textContent === firstTitle) {
          w.kvxFirstShown++;
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
      // The toolbar's picker (the sidebar's translation group has one for string tables).
      const input = document.querySelector<HTMLInputElement>(
        'input[type="file"]:not(.sidebar input)',
      )!;
      const arrayBuffer = Blob.prototype.arrayBuffer;
      Blob.prototype.arrayBuffer = function (this: Blob) {
        Blob.prototype.arrayBuffer = arrayBuffer;
        return arrayBuffer.call(this).then((bytes) => {
          setTimeout(() => {
            const files = new DataTransfer();
            files.items.add(new File([secondText], 'second.npd', { type: 'text/plain' }));
            input.files = files.files;
            input.dispatchEvent(new Event('change', { bubbles: true }));
          }, 0);
          return bytes;
        });
      };
    },
    [`Node: ${first.rootId}`, second] as const,
  );
  await page.locator('input[type="file"]:not(.sidebar input)').setInputFiles({
    name: 'first.npd',
    mimeType: 'text/plain',
    buffer: Buffer.from(writeDialogueScript(first), 'utf-8'),
  });
}

test('a script picked while another is being read is the one that opens; nothing of the first shows', async ({
  page,
}) => {
  // Large enough that the boxes' texts show, so the chart's boxes are elements to count.
  await page.setViewportSize({ width: 1000, height: 700 });
  await openEditor(page);
  await pickDuringRead(page, HUGE, writeDialogueScript(SECOND));
  await expect(editorTitle(page)).toHaveText(`Node: ${SECOND.rootId}`, { timeout: 60_000 });
  await expect(progress(page)).toHaveCount(0, { timeout: 120_000 });
  // Long enough for the first script's reading to have ended.
  await page.waitForTimeout(3000);
  await expect(editorTitle(page)).toHaveText(`Node: ${SECOND.rootId}`);
  await expect(sidebarValue(page, 'Nodes')).toHaveText(String(SECOND.tree.size));
  await expect(boxes(page)).toHaveCount(SECOND.tree.size);
  expect(await page.evaluate('window.kvxFirstShown')).toBe(0);
});

test('a refused script keeps the document in hand and its chart, also over a read under way', async ({
  page,
}) => {
  // Large enough that the boxes' texts show, so the chart's boxes are elements to count.
  await page.setViewportSize({ width: 1000, height: 700 });
  await openEditor(page);
  await loadDrawn(page, SECOND);
  await pickDuringRead(page, HUGE, NODELESS_SCRIPT);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR, { timeout: 60_000 });
  await expectFrontPage(page);
  await page.waitForTimeout(3000);
  await expectFrontPage(page);
  await button(page, '[ RESUME DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText(`Node: ${SECOND.rootId}`);
  await expect(sidebarValue(page, 'Nodes')).toHaveText(String(SECOND.tree.size));
  await expect(progress(page)).toHaveCount(0, { timeout: 120_000 });
  await expect(boxes(page)).toHaveCount(SECOND.tree.size);
  expect(await page.evaluate('window.kvxFirstShown')).toBe(0);
});

test.describe('the test setup with a large script', () => {
  const options = (page: Page) => page.getByRole('option');
  const selected = (page: Page) => page.getByRole('option', { selected: true });

  test('lists the nodes in walk order, moves the choice by keyboard, starts from it', async ({
    page,
    consoleErrors,
  }) => {
    await openEditor(page);
    await load(page, LARGE);
    await button(page, '[ Test Dialogue ]').click();
    await expect(selected(page).locator('span')).toHaveText('n0');
    // Only the items in view are made, in walk order, each telling its place in the list.
    const shown = await options(page).evaluateAll((items) =>
      items.map((item) => [
        item.querySelector('span')!.textContent,
        item.ariaPosInSet,
        item.ariaSetSize,
      ]),
    );
    expect(shown.length).toBeLessThan(100);
    expect(shown.slice(0, 3)).toEqual([
      ['n0', '1', String(LARGE_BOXES)],
      ['n1', '2', String(LARGE_BOXES)],
      ['n2', '3', String(LARGE_BOXES)],
    ]);

    const list = page.getByRole('listbox');
    await list.focus();
    await page.keyboard.press('End');
    const last = `n${LARGE_BOXES - 1}`;
    await expect(selected(page).locator('span')).toHaveText(last);
    await expect(selected(page)).toBeInViewport();
    await expect(list).toHaveAttribute(
      'aria-activedescendant',
      (await selected(page).getAttribute('id'))!,
    );
    await page.keyboard.press('ArrowUp');
    await expect(selected(page).locator('span')).toHaveText(`n${LARGE_BOXES - 2}`);
    await expect(selected(page).locator('p')).toHaveText(
      `Line ${LARGE_BOXES - 2}: the wind carries ash over the broken road tonight, again.`,
    );
    await button(page, 'Start Test').click();
    await expect(page.locator('.player-view-npc-line .line')).toHaveText(
      `Line ${LARGE_BOXES - 2}: the wind carries ash over the broken road tonight, again.`,
    );
    expect(consoleErrors).toEqual([]);
  });

  test('scrolled away from the selected item, the list still has it for assistive technology; axe finds nothing', async ({
    page,
  }) => {
    await openEditor(page);
    await load(page, LARGE);
    await button(page, '[ Test Dialogue ]').click();
    const list = page.getByRole('listbox');
    await list.evaluate((element) => element.scrollTo(0, element.scrollHeight / 2));
    // The selected item comes first, then those in view, far down the list.
    await expect(options(page).nth(1)).toHaveAttribute('aria-posinset', /^\d{4}$/);
    await expect(selected(page).locator('span')).toHaveText('n0');
    await expect(list).toHaveAttribute(
      'aria-activedescendant',
      (await selected(page).getAttribute('id'))!,
    );

    const { violations } = await runAxe(page, '.overlay-container');
    expect(violations.map((found) => `${found.id}: ${found.targets.length}`)).toEqual([]);
  });
});

test.describe('a replaced chart', () => {
  /** From now on, the most boxes of the first script seen in the page in any frame after `since`. */
  const watchOldBoxes = (page: Page) =>
    page.evaluate(`(() => {
      window.kvxOld = { since: false, most: 0 };
      const look = () => {
        if (window.kvxOld.since) {
          const old = document.querySelectorAll('g.flow-node[aria-label*="ID: m"]').length;
          window.kvxOld.most = Math.max(window.kvxOld.most, old);
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    })()`);
  const oldBoxesSince = (page: Page) => page.evaluate('window.kvxOld.most');

  test('leaving the editor takes the chart out of the page at once; coming back draws it anew', async ({
    page,
  }) => {
    await page.setViewportSize({ width: 1000, height: 700 });
    await openEditor(page);
    await loadDrawn(page, SECOND);
    await page.getByRole('button', { name: /ID: m5$/ }).click();
    await watchOldBoxes(page);
    await button(page, '[ Test Dialogue ]').click();
    await page.evaluate('window.kvxOld.since = true');
    await expect(page.getByRole('listbox')).toBeVisible();
    await page.waitForTimeout(300);
    expect(await oldBoxesSince(page)).toBe(0);

    await button(page, 'Cancel').click();
    await expect(editorTitle(page)).toHaveText('Node: m5');
    await expect(progress(page)).toHaveCount(0, { timeout: 60_000 });
    await expect(boxes(page)).toHaveCount(SECOND.tree.size);
    await expect(page.locator('g.flow-node[aria-current="true"]')).toHaveAttribute(
      'aria-label',
      /ID: m5$/,
    );
  });

  test('a new document takes the old chart out of the page at once', async ({ page }) => {
    await page.setViewportSize({ width: 1000, height: 700 });
    await openEditor(page);
    await loadDrawn(page, SECOND);
    await watchOldBoxes(page);
    await button(page, '[ New ]').click();
    await page.evaluate('window.kvxOld.since = true');
    await expect(editorTitle(page)).toHaveText('Node: root');
    await expect(boxes(page)).toHaveCount(1);
    await page.waitForTimeout(300);
    expect(await oldBoxesSince(page)).toBe(0);
  });
});
