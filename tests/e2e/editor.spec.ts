import type { Page } from '@playwright/test';
import { installCommitProbe, takeCommits } from './support/commitProbe.ts';
import { pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, openNewDialogue, sidebarValue } from './support/views.ts';

async function loadScript(page: Page, script: string) {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), script);
}

const nodeTitle = editorTitle;
const backButton = (page: Page) => button(page, 'Back');
const addResponseButton = (page: Page) => button(page, 'Add Response');
const jumpButtons = (page: Page) => page.getByRole('button', { name: /^JUMP TO: / });
const optionCards = (page: Page) => page.locator('.option-card');
const nodeCountInSidebar = (page: Page) => sidebarValue(page, 'Nodes');

/** Leaves the current node for the first response's target and comes back, so every field is drawn anew. */
async function jumpAndComeBack(page: Page) {
  const title = await nodeTitle(page).textContent();
  await jumpButtons(page).first().click();
  await expect(nodeTitle(page)).not.toHaveText(title ?? '');
  await backButton(page).click();
  await expect(nodeTitle(page)).toHaveText(title ?? '');
}

test.describe('walking the conversation', () => {
  test('the back button shows only with two or more path elements', async ({
    page,
    consoleErrors,
  }) => {
    await openNewDialogue(page);
    await expect(backButton(page)).toHaveCount(0);

    await addResponseButton(page).click();
    const target = (await jumpButtons(page).first().textContent())?.replace('JUMP TO: ', '');
    await jumpButtons(page).first().click();
    await expect(nodeTitle(page)).toHaveText(`Node: ${target}`);
    await expect(backButton(page)).toBeVisible();

    await backButton(page).click();
    await expect(nodeTitle(page)).toHaveText('Node: root');
    await expect(backButton(page)).toHaveCount(0);
    expect(consoleErrors).toEqual([]);
  });

  test('a jump goes to the new node: "..." and no responses', async ({ page }) => {
    await openNewDialogue(page);
    await addResponseButton(page).click();
    await jumpButtons(page).first().click();

    await expect(nodeTitle(page)).toHaveText(/^Node: id_/);
    await expect(page.locator('#line')).toHaveValue('...');
    await expect(page.locator('#notes')).toHaveValue('');
    await expect(page.locator('#is_wtg')).not.toBeChecked();
    await expect(optionCards(page)).toHaveCount(0);
  });
});

test.describe('adding a response', () => {
  test('adds a response with the default values and its target node, staying on the node', async ({
    page,
    consoleErrors,
  }) => {
    await openNewDialogue(page);
    await expect(nodeCountInSidebar(page)).toHaveText('1');
    await expect(optionCards(page)).toHaveCount(0);

    await addResponseButton(page).click();

    await expect(nodeTitle(page)).toHaveText('Node: root');
    await expect(optionCards(page)).toHaveCount(1);
    const card = optionCards(page).first();
    await expect(card.locator('span').first()).toHaveText('1.');
    await expect(card.getByPlaceholder('Player Text')).toHaveValue('New player response...');
    await expect(card.getByPlaceholder('Int Check')).toHaveValue('4');
    await expect(card.getByPlaceholder('Reaction')).toHaveValue('REACTION_NEUTRAL');
    await expect(card.getByPlaceholder('Option Notes')).toHaveValue('');
    await expect(card.getByRole('button', { name: /^JUMP TO: / })).toHaveText(
      /^JUMP TO: id_\d+_[0-9a-z]*$/,
    );
    await expect(nodeCountInSidebar(page)).toHaveText('2');
    expect(consoleErrors).toEqual([]);
  });

  test('each response gets its own target node, numbered in order', async ({ page }) => {
    await openNewDialogue(page);
    for (let i = 0; i < 3; i++) await addResponseButton(page).click();

    await expect(optionCards(page).locator('.option-card-header > span')).toHaveText([
      '1.',
      '2.',
      '3.',
    ]);
    const targets = await jumpButtons(page).allTextContents();
    expect(new Set(targets).size).toBe(3);
    await expect(nodeCountInSidebar(page)).toHaveText('4');
  });
});

test.describe('editing is stored at once', () => {
  test('node fields and response fields keep what was typed after leaving the node', async ({
    page,
    consoleErrors,
  }) => {
    await openNewDialogue(page);
    await addResponseButton(page).click();

    await page.locator('#line').fill('Who goes there?\nSpeak up.');
    await page.locator('#notes').fill('guard is nervous');
    await page.locator('#is_wtg').check();
    const card = optionCards(page).first();
    await card.getByPlaceholder('Player Text').fill('A friend.');
    await card.getByPlaceholder('Reaction').fill('REACTION_HAPPY');
    await card.getByPlaceholder('Option Notes').fill('lie');

    await jumpAndComeBack(page);

    await expect(page.locator('#line')).toHaveValue('Who goes there?\nSpeak up.');
    await expect(page.locator('#notes')).toHaveValue('guard is nervous');
    await expect(page.locator('#is_wtg')).toBeChecked();
    await expect(card.getByPlaceholder('Player Text')).toHaveValue('A friend.');
    await expect(card.getByPlaceholder('Reaction')).toHaveValue('REACTION_HAPPY');
    await expect(card.getByPlaceholder('Option Notes')).toHaveValue('lie');
    expect(consoleErrors).toEqual([]);
  });

  test('editing one response leaves the others alone', async ({ page }) => {
    await openNewDialogue(page);
    await addResponseButton(page).click();
    await addResponseButton(page).click();

    await optionCards(page).nth(1).getByPlaceholder('Player Text').fill('Second only');

    await jumpAndComeBack(page);

    await expect(optionCards(page).nth(0).getByPlaceholder('Player Text')).toHaveValue(
      'New player response...',
    );
    await expect(optionCards(page).nth(1).getByPlaceholder('Player Text')).toHaveValue(
      'Second only',
    );
  });
});

test.describe('int check', () => {
  // `stored` is what the field shows once the card is drawn anew from the document.
  const cases = [
    { typed: '12', shown: '12', stored: '12' },
    { typed: '-3', shown: '-3', stored: '-3' },
    { typed: '2.5', shown: '2', stored: '2' },
    { typed: '-', shown: '', stored: '' },
    { typed: '', shown: '', stored: '' },
  ];
  for (const { typed, shown, stored } of cases)
    test(`typing "${typed}" stores "${stored}"`, async ({ page }) => {
      await openNewDialogue(page);
      await addResponseButton(page).click();
      const field = optionCards(page).first().getByPlaceholder('Int Check');

      await field.click();
      await field.press('Control+a');
      await field.press('Backspace');
      await field.pressSequentially(typed);
      await expect(field).toHaveValue(shown);

      await field.blur();
      await jumpAndComeBack(page);
      await expect(field).toHaveValue(stored);
    });

  test('a lone "-" is cleared from the field once the field is left', async ({ page }) => {
    await openNewDialogue(page);
    await addResponseButton(page).click();
    const field = optionCards(page).first().getByPlaceholder('Int Check');

    await field.click();
    await field.press('Control+a');
    await field.press('-');
    // The browser hides unfinished number input from the page; ask it whether any is left.
    const unfinished = () => field.evaluate((input: HTMLInputElement) => input.validity.badInput);
    expect(await unfinished()).toBe(true);

    await field.blur();
    expect(await unfinished()).toBe(false);
    await expect(field).toHaveValue('');
  });
});

test.describe('speaker', () => {
  const cases = [
    { metadata: 'NPCName "Guard"', label: 'SPEAKER: Guard' },
    { metadata: 'NPCName ""', label: 'SPEAKER: N/A' },
    { metadata: 'Location "Gate"', label: 'SPEAKER: N/A' },
  ];
  for (const { metadata, label } of cases)
    test(`${metadata} shows "${label}"`, async ({ page }) => {
      await loadScript(page, `${metadata}\n\nNode "start"\n{\nNPCText "Halt."\n}\n`);
      await expect(nodeTitle(page)).toHaveText('Node: start');
      await expect(page.locator('.dialogue-editor label').first()).toHaveText(label);
    });

  test('the default document speaks as the Narrator', async ({ page }) => {
    await openNewDialogue(page);
    await expect(page.getByText('SPEAKER: Narrator')).toBeVisible();
  });
});

test.describe('labels', () => {
  test('a click on the flag label toggles the check box and stores it', async ({ page }) => {
    await openNewDialogue(page);
    const flag = page.getByRole('checkbox', { name: 'Is WTG (Walk-To-Gump)' });
    await expect(flag).not.toBeChecked();

    await page.getByText('Is WTG (Walk-To-Gump)').click();
    await expect(flag).toBeChecked();
    await addResponseButton(page).click();
    await jumpAndComeBack(page);
    await expect(flag).toBeChecked();

    await page.getByText('Is WTG (Walk-To-Gump)').click();
    await expect(flag).not.toBeChecked();
  });

  const cases = [
    { label: 'NPC Line', id: 'line' },
    { label: 'Node Notes', id: 'notes' },
  ];
  for (const { label, id } of cases)
    test(`a click on "${label}" focuses its field`, async ({ page }) => {
      await openNewDialogue(page);
      await page.getByText(label, { exact: true }).click();
      await expect(page.locator(`#${id}`)).toBeFocused();
      await expect(page.getByLabel(label, { exact: true })).toHaveAttribute('id', id);
    });
});

test.describe('missing node', () => {
  // No document the program builds has a link to a missing node, so the path is broken
  // by hand through the editor's own setHistory, as a stale path would leave it.
  async function setPath(page: Page, path: string[]) {
    await page.locator('.dialogue-editor').evaluate((element, nextPath) => {
      const fiberKey = Object.keys(element).find((key) => key.startsWith('__reactFiber$'));
      type Fiber = { memoizedProps?: { setHistory?: unknown }; return: Fiber | null };
      let fiber =
        (fiberKey ? (element as unknown as Record<string, Fiber>)[fiberKey] : null) ?? null;
      while (fiber !== null && typeof fiber.memoizedProps?.setHistory !== 'function') {
        fiber = fiber.return;
      }
      if (fiber === null) throw new Error('editor props not found');
      (fiber.memoizedProps?.setHistory as (path: string[]) => void)(nextPath);
    }, path);
  }

  test('shows the path and resets to the root', async ({ page, consoleErrors }) => {
    await openNewDialogue(page);
    await setPath(page, ['root', 'nowhere']);

    const screen = page.locator('.dialogue-editor');
    await expect(screen.locator('p')).toHaveText([
      'Error: Dialogue node not found.',
      'Current Path: root > nowhere',
    ]);
    await expect(page.locator('#line')).toHaveCount(0);
    await expect(nodeTitle(page)).toHaveCount(0);
    await expect(page.getByTitle('Suggest Reply with AI')).toHaveCount(0);

    await page.getByRole('button', { name: 'Reset to Root' }).click();
    await expect(nodeTitle(page)).toHaveText('Node: root');
    await expect(backButton(page)).toHaveCount(0);
    await expect(page.locator('#line')).toHaveValue('A new story begins...');
    expect(consoleErrors).toEqual([]);
  });
});

test.describe('suggestion state of the panel', () => {
  // The page here runs without an AI key, so every suggestion fails without a request.
  test('a failure message survives moving between nodes and goes with the editor view', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await addResponseButton(page).click();
    const suggestButton = page.getByTitle('Suggest Reply with AI');

    await suggestButton.click();
    const message = page.locator('.dialogue-editor p', {
      hasText: 'Failed to get suggestion from Gemini API.',
    });
    await expect(message).toBeVisible();
    await expect(suggestButton).toBeEnabled();
    await expect(page.locator('#line')).toHaveValue('A new story begins...');

    await jumpButtons(page).first().click();
    await expect(nodeTitle(page)).toHaveText(/^Node: id_/);
    await expect(message).toBeVisible();

    await page.getByRole('button', { name: '[ Main Menu ]' }).click();
    await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).click();
    await expect(nodeTitle(page)).toHaveText('Node: root');
    await expect(message).toHaveCount(0);
  });
});

test.describe('redraws per keystroke', () => {
  const cardRedraws = (commits: { elsewhere: string[] }[]) =>
    commits.flatMap((commit) => commit.elsewhere).filter((name) => name === 'option-card').length;

  test('typing redraws only the response card that changed', async ({ page }) => {
    await installCommitProbe(page);
    await openNewDialogue(page);
    for (let i = 0; i < 3; i++) await addResponseButton(page).click();
    await expect(optionCards(page)).toHaveCount(3);
    await takeCommits(page);

    await page.locator('#line').pressSequentially('abc');
    await expect(page.locator('#line')).toHaveValue(/abc/);
    const lineCommits = await takeCommits(page);
    expect(lineCommits.flatMap((commit) => commit.elsewhere)).toContain('dialogue-editor');
    expect(cardRedraws(lineCommits)).toBe(0);

    await optionCards(page).nth(1).getByPlaceholder('Reaction').pressSequentially('xy');
    await expect(optionCards(page).nth(1).getByPlaceholder('Reaction')).toHaveValue(/xy/);
    expect(cardRedraws(await takeCommits(page))).toBe(2);
  });
});

test.describe('a node with many responses', () => {
  /** A hub of `hubCount` responses, the first of which leads to a node of `nextCount`. */
  function manyResponsesScript(hubCount: number, nextCount: number): string {
    const option = (i: number, to: string) =>
      `          int=0 Reaction=REACTION_NEUTRAL playertext "Answer ${i}" linkto "${to}"  notes ""`;
    const node = (id: string, options: string[]) =>
      `Node "${id}"\nnotes ""\nis_wtg = false\n{\nNPCText "Line of ${id}"\n      options {\n${options.join('\n')}\n              }\n}\n`;
    const hub = Array.from({ length: hubCount }, (_, i) => option(i + 1, i === 0 ? 'next' : 'end'));
    const next = Array.from({ length: nextCount }, (_, i) => option(i + 1, 'end'));
    return `NPCName "Guard"\nLocation "Gate"\n\n${node('hub', hub)}\n${node('next', next)}\n${node('end', [])}`;
  }

  test('every card shows, in order, on the first node and on the next, and keeps what is typed', async ({
    page,
    consoleErrors,
  }) => {
    await loadScript(page, manyResponsesScript(40, 30));
    await expect(nodeTitle(page)).toHaveText('Node: hub');
    await expect(optionCards(page)).toHaveCount(40);
    await expect(optionCards(page).last().getByPlaceholder('Player Text')).toHaveValue('Answer 40');

    await jumpButtons(page).first().click();
    await expect(nodeTitle(page)).toHaveText('Node: next');
    await expect(optionCards(page)).toHaveCount(30);
    const last = optionCards(page).nth(29).getByPlaceholder('Player Text');
    await last.fill('Changed at the end');
    await jumpAndComeBack(page);
    await expect(optionCards(page)).toHaveCount(30);
    await expect(optionCards(page).nth(29).getByPlaceholder('Player Text')).toHaveValue(
      'Changed at the end',
    );
    await backButton(page).click();
    await expect(nodeTitle(page)).toHaveText('Node: hub');
    await expect(optionCards(page)).toHaveCount(40);
    expect(consoleErrors).toEqual([]);
  });
});
