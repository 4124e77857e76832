import type { Page } from '@playwright/test';
import { parseDialogueScript } from '../../ui/document/index.ts';
import { runAxe, type Finding } from './support/axe.ts';
import { exportNow, pickFile } from './support/dialogueFiles.ts';
import { expect, test } from './support/fixtures.ts';
import { button, editorTitle, openNewDialogue, sidebarValue } from './support/views.ts';

/** A quest with a shared ending: the quest's branch is quest, ask, reward; "end" is shared. */
const QUEST_SCRIPT = `NPCName "Elder"

Node "start"
notes ""
is_wtg = false
{
NPCText "Welcome, traveller."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "Any work?" linkto "quest"  notes ""
          int=4 Reaction=REACTION_NEUTRAL playertext "Farewell." linkto "end"  notes ""
              }
}

Node "quest"
notes "the main hook"
is_wtg = false
{
NPCText "Wolves took the gate."
      options {
          int=5 Reaction=REACTION_NEUTRAL playertext "I will help." linkto "ask"  notes ""
          int=4 Reaction=REACTION_NEUTRAL playertext "Not today." linkto "end"  notes ""
              }
}

Node "ask"
notes ""
is_wtg = false
{
NPCText "Bring back the gate key."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "Done." linkto "reward"  notes ""
              }
}

Node "reward"
notes ""
is_wtg = false
{
NPCText "The gate is ours again."
}

Node "end"
notes ""
is_wtg = false
{
NPCText "Safe travels."
}
`;

const shot = (page: Page, name: string) =>
  page.screenshot({ path: `reports/screenshots/documentOps-${name}.png` });

const notice = (page: Page) => page.locator('.page-notice-text');
const playerTexts = (page: Page) =>
  page
    .locator('.option-card-header input')
    .evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value));

async function exported(page: Page) {
  return parseDialogueScript(new TextDecoder().decode(await exportNow(page)), { warn: () => {} });
}

async function loadQuest(page: Page) {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), QUEST_SCRIPT);
  await expect(editorTitle(page)).toHaveText('Node: start');
}

async function addResponses(page: Page, texts: string[]) {
  for (const [i, text] of texts.entries()) {
    await button(page, 'Add Response').click();
    await page.locator('.option-card-header input').nth(i).fill(text);
  }
}

// Contrast findings are the palette's and are reported by the accessibility spec.
function seriousFindings(findings: Finding[]): Finding[] {
  return findings.filter(
    (finding) =>
      finding.id !== 'color-contrast' &&
      (finding.impact === 'serious' || finding.impact === 'critical'),
  );
}

test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

test.describe('responses', () => {
  test('move by Alt+arrows and by the buttons, remove by the button; the target stays', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await addResponses(page, ['A', 'B', 'C']);
    await shot(page, 'responses');

    const first = page.locator('.option-card-header input').first();
    await first.focus();
    await page.keyboard.press('Alt+ArrowDown');
    expect(await playerTexts(page)).toEqual(['B', 'A', 'C']);
    // The field moved with its card and kept the focus.
    await expect(page.locator('.option-card-header input').nth(1)).toBeFocused();
    await page.keyboard.press('Alt+ArrowUp');
    await page.keyboard.press('Alt+ArrowUp');
    expect(await playerTexts(page)).toEqual(['A', 'B', 'C']);
    await expect(button(page, 'Move Response 1 Up')).toBeDisabled();
    await expect(button(page, 'Move Response 3 Down')).toBeDisabled();

    await button(page, 'Move Response 3 Up').click();
    expect(await playerTexts(page)).toEqual(['A', 'C', 'B']);
    await expect(button(page, 'Move Response 2 Up')).toBeFocused();
    await page.keyboard.press('Enter');
    expect(await playerTexts(page)).toEqual(['C', 'A', 'B']);

    await button(page, 'Remove Response 2').click();
    expect(await playerTexts(page)).toEqual(['C', 'B']);
    await expect(button(page, 'Remove Response 2')).toBeFocused();
    await page.keyboard.press('Enter');
    expect(await playerTexts(page)).toEqual(['C']);
    // The nodes the removed responses led to are still in the document.
    await expect(sidebarValue(page, 'Nodes')).toHaveText('4');
    const file = await exported(page);
    expect(file.tree.get('root')?.options.map((o) => o.playertext)).toEqual(['C']);
    expect(file.tree.size).toBe(4);
  });
});

test.describe('nodes', () => {
  test('the root cannot be deleted, and says why', async ({ page }) => {
    await openNewDialogue(page);
    const remove = button(page, 'Delete Node');
    await expect(remove).toBeDisabled();
    await expect(remove).toHaveAccessibleDescription(/root node cannot be deleted/);
    await remove.click({ force: true });
    await expect(editorTitle(page)).toHaveText('Node: root');
    await expect(sidebarValue(page, 'Nodes')).toHaveText('1');
  });

  test('delete by mouse and by keyboard: the links go with it, the writer steps back', async ({
    page,
  }) => {
    await loadQuest(page);
    await button(page, 'JUMP TO: quest').click();
    await button(page, 'JUMP TO: end').click();
    await button(page, 'Delete Node').click();
    await expect(editorTitle(page)).toHaveText('Node: quest');
    await expect(notice(page)).toHaveText('Deleted node "end" and 2 responses that led to it.');
    await shot(page, 'deleted');
    expect(await playerTexts(page)).toEqual(['I will help.']);

    await button(page, 'JUMP TO: ask').click();
    await button(page, 'Delete Node').focus();
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: quest');
    await expect(notice(page)).toHaveText('Deleted node "ask" and 1 response that led to it.');
    const file = await exported(page);
    expect(file.tree.keys()).toEqual(['start', 'quest', 'reward']);
    expect(file.tree.get('start')?.options.map((o) => o.linkto)).toEqual(['quest']);
    // An information notice goes by itself.
    await expect(notice(page)).toHaveText('', { timeout: 10_000 });
  });

  test('duplicate: a copy with the same line and responses, reached from where the writer came', async ({
    page,
  }) => {
    await loadQuest(page);
    await button(page, 'JUMP TO: quest').click();
    await button(page, 'Duplicate Node').click();
    await expect(editorTitle(page)).toHaveText('Node: quest copy');
    await expect(page.getByLabel('NPC Line')).toHaveValue('Wolves took the gate.');
    expect(await playerTexts(page)).toEqual(['I will help.', 'Not today.']);
    await button(page, 'Back').click();
    await expect(editorTitle(page)).toHaveText('Node: start');
    await expect(button(page, 'JUMP TO: quest copy')).toBeVisible();

    await button(page, 'Duplicate Node').focus();
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: start copy');
    const file = await exported(page);
    expect(file.tree.get('start')?.options.map((o) => o.linkto)).toEqual([
      'quest',
      'end',
      'quest copy',
      'start copy',
    ]);
  });
});

test.describe('copy and paste a branch', () => {
  test('copied from one dialogue, pasted into a new one by the button and by Ctrl+V', async ({
    page,
  }) => {
    await loadQuest(page);
    await button(page, 'JUMP TO: quest').click();
    await button(page, '[ Copy Branch ]').click();
    await expect(notice(page)).toHaveText('Copied the branch of "quest" (3 nodes).');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toContain('Node "quest"');
    expect(copied).not.toContain('Node "end"');

    await button(page, '[ New ]').click();
    await expect(editorTitle(page)).toHaveText('Node: root');
    await button(page, '[ Paste Branch ]').click();
    await expect(notice(page)).toHaveText(
      'Pasted 3 nodes under "root"; 1 placeholder made for links to nodes the text does not hold.',
    );
    await shot(page, 'pasted');
    await button(page, 'JUMP TO: quest').click();
    await expect(page.getByLabel('NPC Line')).toHaveValue('Wolves took the gate.');

    // Ctrl+V outside a text field pastes again: the names are taken now, so the copies get new ones.
    await button(page, '[ Paste Branch ]').focus();
    await page.keyboard.press('Control+V');
    await expect(notice(page)).toHaveText('Pasted 3 nodes under "quest".');
    const file = await exported(page);
    expect(file.tree.keys()).toEqual([
      'root',
      'quest',
      'ask',
      'reward',
      'end',
      'quest copy',
      'ask copy',
      'reward copy',
    ]);
    expect(file.tree.get('ask copy')?.options.map((o) => o.linkto)).toEqual(['reward copy']);
    expect(file.tree.get('quest copy')?.options.map((o) => o.linkto)).toEqual(['ask copy', 'end']);

    // Inside a text field Ctrl+V is the field's own paste.
    const line = page.getByLabel('NPC Line');
    await line.fill('');
    await line.focus();
    await page.keyboard.press('Control+V');
    await expect(line).toHaveValue(copied);
    await expect(sidebarValue(page, 'Nodes')).toHaveText('8');
  });

  test('text that is no script says so, stays until dismissed and changes nothing', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await page.evaluate(() => navigator.clipboard.writeText('just some words'));
    await button(page, '[ Paste Branch ]').click();
    await expect(notice(page)).toHaveText(
      'The clipboard holds no dialogue script: nothing was pasted.',
    );
    await expect(sidebarValue(page, 'Nodes')).toHaveText('1');
    await shot(page, 'not-a-script');
    await page.waitForTimeout(6500);
    await expect(notice(page)).not.toHaveText('');
    await button(page, 'Dismiss Notice').click();
    await expect(notice(page)).toHaveText('');
  });
});

test.describe('find and replace', () => {
  test('Ctrl+H opens it; one by one shows each place, all says how many', async ({ page }) => {
    await loadQuest(page);
    await page.keyboard.press('Control+h');
    const find = page.getByRole('textbox', { name: 'Text to replace' });
    await expect(find).toBeFocused();
    await find.fill('gate');
    await page.getByRole('textbox', { name: 'Replace with' }).fill('door');
    await shot(page, 'replace');
    await button(page, '[ Replace Next ]').click();
    await expect(editorTitle(page)).toHaveText('Node: quest');
    await expect(page.getByLabel('NPC Line')).toHaveValue('Wolves took the door.');
    await find.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: ask');

    await page.getByRole('checkbox', { name: 'Match case' }).check();
    await find.fill('Gate');
    await button(page, '[ Replace All ]').click();
    await expect(notice(page)).toHaveText('Nothing to replace.');
    await page.getByRole('checkbox', { name: 'Match case' }).uncheck();
    await button(page, '[ Replace All ]').click();
    await expect(notice(page)).toHaveText('Replaced 1 place.');
    const file = await exported(page);
    expect(file.tree.get('reward')?.line).toBe('The door is ours again.');
    expect(file.tree.keys()).toEqual(['start', 'quest', 'ask', 'reward', 'end']);
  });

  test('the find box opened by Ctrl+K offers Replace', async ({ page }) => {
    await openNewDialogue(page);
    await page.keyboard.press('Control+k');
    const toggle = button(page, 'Replace');
    await expect(toggle).toHaveAttribute('aria-expanded', 'false');
    await toggle.click();
    await expect(page.getByRole('textbox', { name: 'Text to replace' })).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(page.getByRole('dialog', { name: 'Find Node' })).toHaveCount(0);
  });
});

test('the new controls have no serious accessibility findings', async ({ page }) => {
  await loadQuest(page);
  await button(page, 'JUMP TO: quest').click();
  await button(page, 'JUMP TO: ask').click();
  await button(page, 'Delete Node').click();
  expect(seriousFindings((await runAxe(page)).violations)).toEqual([]);
  await button(page, 'Back').click();
  expect(seriousFindings((await runAxe(page, '.dialogue-editor')).violations)).toEqual([]);
  await page.keyboard.press('Control+h');
  expect(seriousFindings((await runAxe(page)).violations)).toEqual([]);
});
