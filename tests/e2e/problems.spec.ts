import { readFileSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { fakeFile, fakeNode, fakeOption } from '../../ui/document/testDocuments.ts';
import { runAxe } from './support/axe.ts';
import { pickFile } from './support/dialogueFiles.ts';
import { expect, test } from './support/fixtures.ts';
import { button, editorTitle, typeLine } from './support/views.ts';

const EVERY_PROBLEM = readFileSync(
  new URL('../fixtures/scripts/every-problem.npd', import.meta.url),
  'utf8',
);

/** One problem of every kind, each with its node, in the list's order. */
const EXPECTED: [string, string, string][] = [
  ['root', 'Missing node', 'Response 2 leads to "ghost", a node the script never defines.'],
  ['root', 'Unwritten response', 'Response 3 still reads "New player response...".'],
  ['root', 'Repeated response', 'Response 4 repeats the player text of response 1.'],
  ['gate', 'Unwritten line', 'The NPC line still reads "...".'],
  ['gate', 'No int check', 'Response 1 has no intelligence check value.'],
  [
    'loop',
    'No way out',
    'Every response leads back to this node: the conversation cannot leave it.',
  ],
  ['attic', 'Unreachable', 'No path from the root reaches this node.'],
];

const toggle = (page: Page) => page.locator('.sidebar .problems-toggle');
const list = (page: Page) => page.getByRole('listbox', { name: 'Problems' });
const rows = (page: Page) => list(page).getByRole('option');

async function loadEveryProblem(page: Page) {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), EVERY_PROBLEM);
  await expect(editorTitle(page)).toHaveText('Node: root');
}

test.describe('problems', () => {
  test('the count and the list name each problem and its node; Enter on each goes there', async ({
    page,
  }) => {
    await loadEveryProblem(page);
    await expect(toggle(page)).toHaveText('PROBLEMS: 7');
    await expect(toggle(page)).toHaveAttribute('aria-expanded', 'false');
    await expect(page.locator('.sidebar .problems-count')).toHaveCSS('color', 'rgb(244, 67, 54)');
    await toggle(page).click();
    await expect(toggle(page)).toHaveAttribute('aria-expanded', 'true');
    await expect(rows(page)).toHaveText(
      EXPECTED.map(([node, kind, message]) => `${node} · ${kind}${message}`),
    );
    await list(page).focus();
    for (const [position, [node]] of EXPECTED.entries()) {
      if (position > 0) await page.keyboard.press('ArrowDown');
      await expect(rows(page).nth(position)).toHaveAttribute('aria-selected', 'true');
      await page.keyboard.press('Enter');
      await expect(editorTitle(page)).toHaveText(`Node: ${node}`);
      await expect(list(page)).toBeFocused();
    }
  });

  test('the chart marks exactly the drawn nodes the list names, for screen readers too', async ({
    page,
  }) => {
    await loadEveryProblem(page);
    const boxes = page.locator('.visualizer-wrapper g.flow-node');
    await expect(boxes.first()).toBeVisible();
    const marked = await boxes.evaluateAll((all) =>
      all
        .map((box) => box.getAttribute('aria-label') ?? '')
        .filter((label) => label.endsWith(', has problems'))
        .map((label) => label.replace(/^.* ID: /, '').replace(/, has problems$/, ''))
        .sort(),
    );
    // The chart draws what the root reaches: an unreachable node has no box to mark.
    const drawn = EXPECTED.filter(([, kind]) => kind !== 'Unreachable').map(([node]) => node);
    expect(marked).toEqual([...new Set(drawn)].sort());
    // Their outlines are in the error colour; the others' are not.
    const strokes = await boxes.evaluateAll((all) =>
      all.map((box) => [
        box.getAttribute('aria-label')!.endsWith(', has problems'),
        getComputedStyle(box.querySelector('.node-rect')!).stroke,
      ]),
    );
    for (const [hasProblems, stroke] of strokes) {
      expect(stroke === 'rgb(244, 67, 54)').toBe(hasProblems);
    }
  });

  test('a large script is checked after the editor shows it, and an edit then counts at once', async ({
    page,
  }) => {
    const size = 5_000;
    const chain = Array.from({ length: size }, (_, i) =>
      fakeNode(`n${i}`, {
        line: i === 1234 ? '...' : `Line ${i}.`,
        options: i + 1 < size ? [fakeOption({ linkto: `n${i + 1}`, playertext: 'On.' })] : [],
      }),
    );
    await page.goto('/');
    await pickFile(
      page,
      button(page, '[ LOAD DIALOGUE (.npd) ]'),
      writeDialogueScript(fakeFile(chain)),
    );
    await expect(editorTitle(page)).toHaveText('Node: n0');
    await expect(toggle(page)).toHaveText('PROBLEMS: 1');
    await typeLine(page, '...');
    await expect(toggle(page)).toHaveText('PROBLEMS: 2');
  });

  test('a click goes to the node as a click on its box does, and the back step returns', async ({
    page,
  }) => {
    await loadEveryProblem(page);
    await toggle(page).click();
    await rows(page).filter({ hasText: 'attic' }).click();
    await expect(editorTitle(page)).toHaveText('Node: attic');
    await page.getByRole('button', { name: 'Back', exact: true }).click();
    await expect(editorTitle(page)).toHaveText('Node: root');
  });

  test('fixing a problem in the editor removes it at once; a new one appears at once', async ({
    page,
  }) => {
    await loadEveryProblem(page);
    await toggle(page).click();
    await rows(page).filter({ hasText: 'Unwritten line' }).click();
    await expect(editorTitle(page)).toHaveText('Node: gate');
    await typeLine(page, 'Who sent you?');
    await expect(toggle(page)).toHaveText('PROBLEMS: 6');
    await expect(rows(page).filter({ hasText: 'Unwritten line' })).toHaveCount(0);
    await button(page, 'Add Response').click();
    await expect(toggle(page)).toHaveText('PROBLEMS: 8');
    await expect(rows(page).filter({ hasText: 'Unwritten response' })).toHaveCount(2);
    await expect(rows(page).filter({ hasText: 'Unwritten line' })).toHaveCount(1);
  });

  test('a new dialogue has none, in the secondary colour, and its list says so', async ({
    page,
  }) => {
    await page.goto('/');
    await button(page, '[ NEW DIALOGUE ]').click();
    await expect(toggle(page)).toHaveText('PROBLEMS: 0');
    await expect(page.locator('.sidebar .problems-count')).toHaveCSS('color', 'rgb(160, 155, 142)');
    await toggle(page).click();
    await expect(page.locator('.sidebar .problems-empty')).toHaveText('Nothing left unfinished.');
  });

  test('the figures under the problems follow the document', async ({ page }) => {
    await loadEveryProblem(page);
    const figure = (label: string) =>
      page
        .locator('.script-figures dt')
        .filter({ hasText: new RegExp(`^${label}$`) })
        .locator('+ dd');
    await expect(figure('NPC words')).toHaveText('14');
    await expect(figure('Player words')).toHaveText('12');
    await expect(figure('Reached')).toHaveText('4 of 5');
    await expect(figure('Responses')).toHaveText('6');
    await expect(figure('Endings')).toHaveText('1');
    await expect(figure('Longest path')).toHaveText('3 lines');
    await expect(figure('Reading time')).toHaveText('< 1 min');
    await typeLine(page, 'Halt there, stranger, and name yourself.');
    await expect(figure('NPC words')).toHaveText('16');
  });

  test('the sidebar with the list open has no accessibility violations', async ({ page }) => {
    await loadEveryProblem(page);
    await toggle(page).click();
    await list(page).focus();
    const { violations } = await runAxe(page, '.sidebar');
    expect(violations).toEqual([]);
  });

  test('at 800 × 600 the line, the list and the figures fit the sidebar', async ({ page }) => {
    await page.setViewportSize({ width: 800, height: 600 });
    await loadEveryProblem(page);
    await toggle(page).click();
    await list(page).focus();
    const sidebar = await page.locator('.sidebar').boundingBox();
    const box = await list(page).boundingBox();
    expect(sidebar).not.toBeNull();
    expect(box).not.toBeNull();
    expect(box!.x).toBeGreaterThanOrEqual(sidebar!.x);
    expect(box!.x + box!.width).toBeLessThanOrEqual(sidebar!.x + sidebar!.width);
    await page.screenshot({ path: 'test-results/problems-800x600.png' });
    // The figures stand under the list; the sidebar scrolls to them.
    const figures = page.locator('.script-figures');
    await figures.scrollIntoViewIfNeeded();
    await expect(figures).toBeInViewport();
    const shown = await figures.boundingBox();
    expect(shown!.x + shown!.width).toBeLessThanOrEqual(sidebar!.x + sidebar!.width);
    await page.screenshot({ path: 'test-results/problems-figures-800x600.png' });
  });
});
