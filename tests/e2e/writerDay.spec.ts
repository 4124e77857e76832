import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import { parseDialogueScript } from '../../ui/document/index.ts';
import { runAxe } from './support/axe.ts';
import { test, expect } from './support/fixtures.ts';
import { pressOn } from './support/keyboard.ts';
import { button, editorTitle, sidebarValue } from './support/views.ts';

// A writer's day by keyboard alone at 800 x 600: a conversation written where the keyboard
// lands, saved with Ctrl+S, played by number keys through both branches with Back and Restart,
// and opened again with Ctrl+O; what was typed is what the export holds.

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

const ROOT_LINE = 'Halt! Who goes there?';
const FIRST_TEXT = 'A traveller.';
const FIRST_LINE = 'Welcome, traveller.';
const SECOND_TEXT = 'Ask me again.';

const npcLine = (page: Page) => page.locator('.player-view-npc-line .line');
const responses = (page: Page) => page.locator('.player-option-button');
const playerText = (page: Page) => page.getByPlaceholder('Player Text');

/** Nothing serious for axe-core but the palette's contrast, which the product keeps. */
async function expectAxeClean(page: Page): Promise<void> {
  const { violations } = await runAxe(page);
  const serious = violations.filter(
    (finding) =>
      finding.id !== 'color-contrast' &&
      (finding.impact === 'serious' || finding.impact === 'critical'),
  );
  expect(serious).toEqual([]);
}

async function saveWithKeys(page: Page): Promise<Buffer> {
  const download = page.waitForEvent('download');
  await page.keyboard.press('ControlOrMeta+S');
  const file = await download;
  expect(file.suggestedFilename()).toBe('dialogue.npd');
  return readFile((await file.path())!);
}

test.use({ reducedMotion: 'reduce' });

test("a writer's day by keyboard alone: write, save, play both branches, open again", async ({
  page,
}) => {
  test.slow();
  await page.goto('/');
  await pressOn(page, button(page, '[ NEW DIALOGUE ]'));
  const line = page.getByLabel('NPC Line');
  await expect(line).toBeFocused();
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.type(ROOT_LINE);

  // The new response's text takes the keyboard with its text selected: typing replaces it.
  await pressOn(page, button(page, 'Add Response'));
  await expect(playerText(page)).toBeFocused();
  await page.keyboard.type(FIRST_TEXT);
  await expect(playerText(page)).toHaveValue(FIRST_TEXT);

  // Its "JUMP TO: " is the next stop; the jump lands in the new node's line.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).not.toHaveText('Node: root');
  const firstTarget = (await editorTitle(page).textContent())!.replace('Node: ', '');
  await expect(line).toBeFocused();
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.type(FIRST_LINE);
  await pressOn(page, button(page, 'Back'), 'Shift+Tab');
  await expect(editorTitle(page)).toHaveText('Node: root');

  // Link Response back to the root: the linked response's text has the keyboard at once.
  await pressOn(page, button(page, 'Link Response'));
  await page.keyboard.type('root');
  await page.keyboard.press('Enter');
  await expect(playerText(page)).toHaveCount(2);
  await expect(playerText(page).last()).toBeFocused();
  await page.keyboard.type(SECOND_TEXT);
  await expect(sidebarValue(page, 'Nodes')).toHaveText('2');

  const saved = await saveWithKeys(page);
  const written = parseDialogueScript(saved.toString('utf8'));
  expect(written.tree.get('root')?.line).toBe(ROOT_LINE);
  expect(written.tree.get('root')?.options.map((o) => [o.playertext, o.linkto])).toEqual([
    [FIRST_TEXT, firstTarget],
    [SECOND_TEXT, 'root'],
  ]);
  expect(written.tree.get(firstTarget)?.line).toBe(FIRST_LINE);

  // The setup opens on its filter: typing narrows the list, Enter starts from the best match.
  await pressOn(page, button(page, '[ Test Dialogue ]'), 'Shift+Tab');
  const filter = page.getByRole('combobox', { name: 'Filter starting nodes' });
  await expect(filter).toBeFocused();
  await page.keyboard.type('who goes');
  await expect(page.getByRole('option')).toHaveCount(1);
  await expect(page.getByRole('option', { selected: true })).toContainText('root');
  await expectAxeClean(page);
  await page.keyboard.press('Enter');

  // Each response shows its check and reaction after its text; the first has the keyboard.
  await expect(npcLine(page)).toHaveText(ROOT_LINE);
  await expect(responses(page)).toHaveText([`1. ${FIRST_TEXT}`, `2. ${SECOND_TEXT}`]);
  await expect(responses(page).first()).toHaveAttribute('data-check', 'INT 4 · REACTION_NEUTRAL');
  // Named by its text; the check and reaction are its description.
  await expect(
    page.getByRole('button', { name: `1. ${FIRST_TEXT}`, exact: true }),
  ).toHaveAccessibleDescription('INT 4 · REACTION_NEUTRAL');
  await expect(responses(page).first()).toBeFocused();
  await expectAxeClean(page);

  // The first branch, then one line back.
  await page.keyboard.press('1');
  await expect(npcLine(page)).toHaveText(FIRST_LINE);
  await expect(page.getByText('-- End of Conversation --')).toBeVisible();
  await pressOn(page, button(page, '[ Back ]'));
  await expect(npcLine(page)).toHaveText(ROOT_LINE);
  await expect(responses(page).first()).toBeFocused();

  // The second branch comes round to the root; on to the first again, then back to the start.
  await page.keyboard.press('2');
  await expect(npcLine(page)).toHaveText(ROOT_LINE);
  // The focus starts afresh on the first response, so Enter twice never picks the second.
  await expect(responses(page).first()).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(npcLine(page)).toHaveText(FIRST_LINE);
  await pressOn(page, button(page, '[ Restart ]'));
  await expect(npcLine(page)).toHaveText(ROOT_LINE);
  await expect(button(page, '[ Restart ]')).toBeDisabled();
  await expect(button(page, '[ Back ]')).toBeDisabled();

  await pressOn(page, button(page, 'Exit Test Mode'));
  await expect(editorTitle(page)).toHaveText('Node: root');

  // Ctrl+O opens the file dialog; the saved script comes back as it was typed.
  await pressOn(page, button(page, '[ New ]'), 'Shift+Tab');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('1');
  const chooser = page.waitForEvent('filechooser');
  await page.keyboard.press('ControlOrMeta+O');
  await (await chooser).setFiles({ name: 'dialogue.npd', mimeType: 'text/plain', buffer: saved });
  await expect(sidebarValue(page, 'Nodes')).toHaveText('2');
  await expect(line).toHaveValue(ROOT_LINE);
  expect((await saveWithKeys(page)).equals(saved)).toBe(true);
});

test('the reaction field offers the reactions the document uses', async ({ page }) => {
  await page.goto('/');
  await pressOn(page, button(page, '[ NEW DIALOGUE ]'));
  await pressOn(page, button(page, 'Add Response'));
  await pressOn(page, button(page, 'Add Response'));
  const reactions = page.getByPlaceholder('Reaction');
  await reactions.first().fill('REACTION_ANGRY');
  await reactions.last().focus();
  const list = await reactions.last().getAttribute('list');
  expect(list).not.toBeNull();
  expect(
    await page
      .locator(`datalist[id="${list}"] option`)
      .evaluateAll((options) => options.map((option) => (option as HTMLOptionElement).value)),
  ).toEqual(['REACTION_ANGRY', 'REACTION_NEUTRAL']);
  // Free text stays allowed.
  await reactions.last().fill('REACTION_SMUG');
  await expect(reactions.last()).toHaveValue('REACTION_SMUG');
  await expectAxeClean(page);
});

test('the start list of a large script narrows as one types, by name and by line', async ({
  page,
}) => {
  const ids = Array.from({ length: 3000 }, (_, at) => `node_${at}`);
  const script = ids
    .map(
      (id, at) =>
        `Node "${id}"\n{\nNPCText "Line number ${at}${at === 2750 ? ' with the gate' : ''}."\n}\n`,
    )
    .join('\n');
  await page.goto('/');
  const chooser = page.waitForEvent('filechooser');
  await button(page, '[ LOAD DIALOGUE (.npd) ]').click();
  await (
    await chooser
  ).setFiles({ name: 'big.npd', mimeType: 'text/plain', buffer: Buffer.from(script) });
  await expect(editorTitle(page)).toBeVisible();
  await button(page, '[ Test Dialogue ]').click();
  const filter = page.getByRole('combobox', { name: 'Filter starting nodes' });
  await expect(filter).toBeFocused();
  // Windowed: only the rows in sight are made.
  expect(await page.getByRole('option').count()).toBeLessThan(60);

  await page.keyboard.type('gate');
  await expect(page.getByRole('option')).toHaveCount(1);
  await expect(page.getByRole('option', { selected: true })).toContainText('node_2750');
  await expect(page.getByRole('status')).toHaveText('1 of 3,000 nodes');

  await filter.fill('node_12');
  await expect(page.getByRole('option', { selected: true })).toContainText('node_12');
  await page.keyboard.press('ArrowDown');
  await expect(page.getByRole('option', { selected: true })).toContainText('node_120');

  await filter.fill('nothing like it');
  await expect(page.getByRole('option')).toHaveCount(0);
  await expect(button(page, 'Start Test')).toBeDisabled();

  // A selection still in the list stays as the filter changes.
  await filter.fill('node_120');
  await expect(page.getByRole('option', { selected: true })).toContainText('node_120');
  await filter.fill('');
  await expect(page.getByRole('status')).toHaveText('');
  await expect(page.getByRole('option', { selected: true })).toContainText('node_120');
  await page.keyboard.press('Enter');
  await expect(npcLine(page)).toHaveText('Line number 120.');
});
