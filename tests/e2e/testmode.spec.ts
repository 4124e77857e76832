import type { Page } from '@playwright/test';
import { GUARD_SCRIPT, oneNodeScript, pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, openNewDialogue, typeLine } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  // The worked example announces its placeholder node as a warning, not as an error.
  expect(consoleErrors).toEqual([]);
});

const nodeItems = (page: Page) => page.getByRole('option');
const selectedItem = (page: Page) => page.getByRole('option', { selected: true });
const startButton = (page: Page) => button(page, 'Start Test');
const speaker = (page: Page) => page.locator('.player-view-npc-line .speaker');
const npcLine = (page: Page) => page.locator('.player-view-npc-line .line');
const responses = (page: Page) => page.locator('.player-option-button');
const endOfConversation = (page: Page) => page.getByText('-- End of Conversation --');

/** Opens the page on a loaded script and brings up the test setup. */
async function setUpTest(page: Page, script: string) {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), script);
  await expect(editorTitle(page)).toBeVisible();
  await button(page, '[ Test Dialogue ]').click();
  await expect(page.getByRole('heading', { name: 'Dialogue Test Setup' })).toBeVisible();
}

/** Nodes "a" to "d" in a chain, one response each, "d" ending the conversation. */
const CHAIN_SCRIPT = ['a', 'b', 'c']
  .map(
    (id, index) =>
      `Node "${id}"\n{\nNPCText "At ${id}."\n      options {\n` +
      `          playertext "On to ${'bcd'[index]}" linkto "${'bcd'[index]}"\n              }\n}\n`,
  )
  .join('\n')
  .concat('\nNode "d"\n{\nNPCText "At d."\n}\n');

test('the default document plays its one node to the end', async ({ page }) => {
  await openNewDialogue(page);
  await button(page, '[ Test Dialogue ]').click();
  await expect(page.getByText('Select a starting node for your test session.')).toBeVisible();
  await expect(nodeItems(page)).toHaveText(['rootA new story begins...']);
  await expect(selectedItem(page)).toHaveText('rootA new story begins...');
  await expect(page.locator('.sidebar')).toHaveCount(0);
  await expect(page.locator('.toolbar')).toBeVisible();

  await startButton(page).click();
  await expect(speaker(page)).toHaveText('Narrator:');
  await expect(npcLine(page)).toHaveText('A new story begins...');
  await expect(responses(page)).toHaveCount(0);
  await expect(endOfConversation(page)).toBeVisible();
  await expect(button(page, 'Exit Test Mode')).toBeVisible();
  await expect(page.locator('.sidebar')).toHaveCount(0);
});

test('the worked example lists its nodes in walk order and preselects the first', async ({
  page,
}) => {
  await setUpTest(page, GUARD_SCRIPT);
  await expect(nodeItems(page).locator('span')).toHaveText(['2', 'start', 'end']);
  await expect(nodeItems(page).locator('p')).toHaveText([
    'Fine, go on.',
    'Halt.',
    '[Node not defined in NPD file]',
  ]);
  await expect(selectedItem(page)).toHaveCount(1);
  await expect(selectedItem(page).locator('span')).toHaveText('2');
  await expect(startButton(page)).toBeEnabled();
});

test('plays from the chosen node; a placeholder ends the conversation', async ({ page }) => {
  await setUpTest(page, GUARD_SCRIPT);
  await nodeItems(page).filter({ hasText: 'Halt.' }).click();
  await startButton(page).click();
  await expect(speaker(page)).toHaveText('Guard:');
  await expect(npcLine(page)).toHaveText('Halt.');
  await expect(responses(page)).toHaveText(['1. Let me in.', '2. Bye.']);
  await expect(endOfConversation(page)).toHaveCount(0);

  await responses(page).nth(1).click();
  await expect(npcLine(page)).toHaveText('[Node not defined in NPD file]');
  await expect(responses(page)).toHaveCount(0);
  await expect(endOfConversation(page)).toBeVisible();
});

test.describe('speaker', () => {
  for (const [name, script] of [
    ['absent', 'Location "Gate"\n\nNode "a"\n{\nNPCText "Who speaks?"\n}\n'],
    ['empty', oneNodeScript('a', 'Who speaks?', '')],
  ] as const) {
    test(`an ${name} NPCName reads "???:"`, async ({ page }) => {
      await setUpTest(page, script);
      await startButton(page).click();
      await expect(speaker(page)).toHaveText('???:');
      await expect(npcLine(page)).toHaveText('Who speaks?');
    });
  }
});

test('a response to its own node shows it again and makes the path one longer', async ({
  page,
}) => {
  const script =
    'NPCName "Echo"\n\nNode "loop"\n{\nNPCText "Again?"\n      options {\n' +
    '          playertext "Again." linkto "loop"\n              }\n}\n';
  await setUpTest(page, script);
  await startButton(page).click();
  await responses(page).first().click();
  await expect(npcLine(page)).toHaveText('Again?');
  await expect(responses(page)).toHaveText(['1. Again.']);

  await button(page, 'Exit Test Mode').click();
  await expect(editorTitle(page)).toHaveText('Node: loop');
  await button(page, 'Back').click();
  await expect(editorTitle(page)).toHaveText('Node: loop');
  await expect(button(page, 'Back')).toHaveCount(0);
});

test('after three choices Exit opens the editor there, and back steps walk the path', async ({
  page,
}) => {
  await setUpTest(page, CHAIN_SCRIPT);
  await expect(selectedItem(page).locator('span')).toHaveText('a');
  await startButton(page).click();
  for (const next of ['b', 'c', 'd']) {
    await responses(page).first().click();
    await expect(npcLine(page)).toHaveText(`At ${next}.`);
  }
  await expect(endOfConversation(page)).toBeVisible();

  await button(page, 'Exit Test Mode').click();
  await expect(editorTitle(page)).toHaveText('Node: d');
  for (const previous of ['c', 'b', 'a']) {
    await button(page, 'Back').click();
    await expect(editorTitle(page)).toHaveText(`Node: ${previous}`);
  }
  // The test started the path afresh at "a": nothing from before the test is left.
  await expect(button(page, 'Back')).toHaveCount(0);
});

test('a test started mid-path replaces the path with the start node', async ({ page }) => {
  await openNewDialogue(page);
  await button(page, 'Add Response').click();
  await page.getByRole('button', { name: /^JUMP TO: / }).click();
  await button(page, '[ Test Dialogue ]').click();
  await nodeItems(page).filter({ hasText: 'root' }).click();
  await startButton(page).click();
  await button(page, 'Exit Test Mode').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(button(page, 'Back')).toHaveCount(0);
});

test('Cancel returns to the editor at the node current before the test', async ({ page }) => {
  await openNewDialogue(page);
  await button(page, 'Add Response').click();
  const jump = page.getByRole('button', { name: /^JUMP TO: / });
  const targetId = ((await jump.textContent()) ?? '').replace('JUMP TO: ', '');
  await jump.click();
  await expect(editorTitle(page)).toHaveText(`Node: ${targetId}`);

  await button(page, '[ Test Dialogue ]').click();
  await nodeItems(page).filter({ hasText: 'root' }).click();
  await button(page, 'Cancel').click();
  await expect(editorTitle(page)).toHaveText(`Node: ${targetId}`);
  await button(page, 'Back').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
});

test.describe('selection', () => {
  test('a setup still shown keeps its choice; one shown anew starts at the first key', async ({
    page,
  }) => {
    await setUpTest(page, GUARD_SCRIPT);
    await nodeItems(page).filter({ hasText: 'Halt.' }).click();
    await expect(selectedItem(page).locator('span')).toHaveText('start');

    await button(page, '[ Test Dialogue ]').click();
    await expect(selectedItem(page).locator('span')).toHaveText('start');

    await startButton(page).click();
    await expect(npcLine(page)).toHaveText('Halt.');
    await button(page, '[ Test Dialogue ]').click();
    await expect(selectedItem(page).locator('span')).toHaveText('2');

    await button(page, 'Cancel').click();
    await button(page, '[ Test Dialogue ]').click();
    await expect(selectedItem(page).locator('span')).toHaveText('2');
  });

  test('arrow keys move the choice in the list', async ({ page }) => {
    await setUpTest(page, GUARD_SCRIPT);
    await page.getByRole('listbox').focus();
    await page.keyboard.press('ArrowDown');
    await expect(selectedItem(page).locator('span')).toHaveText('start');
    await page.keyboard.press('End');
    await expect(selectedItem(page).locator('span')).toHaveText('end');
    await page.keyboard.press('ArrowDown');
    await expect(selectedItem(page).locator('span')).toHaveText('end');
    await page.keyboard.press('Home');
    await expect(selectedItem(page).locator('span')).toHaveText('2');
    await page.keyboard.press('ArrowUp');
    await expect(selectedItem(page).locator('span')).toHaveText('2');
  });

  test('the empty key is never preselected and cannot start a test', async ({ page }) => {
    // A node line without a quoted value makes a node with the empty identifier.
    const script =
      'NPCName "Ghost"\n\nNode nameless\n{\nNPCText "No name."\n}\n\n' +
      'Node "a"\n{\nNPCText "Named."\n}\n';
    await setUpTest(page, script);
    await expect(nodeItems(page).locator('p')).toHaveText(['No name.', 'Named.']);
    await expect(selectedItem(page)).toHaveCount(0);
    await expect(startButton(page)).toBeDisabled();

    await nodeItems(page).filter({ hasText: 'No name.' }).click();
    await expect(selectedItem(page)).toHaveText('No name.');
    await expect(startButton(page)).toBeDisabled();

    await nodeItems(page).filter({ hasText: 'Named.' }).click();
    await expect(startButton(page)).toBeEnabled();
    await startButton(page).click();
    await expect(npcLine(page)).toHaveText('Named.');
  });
});

test('line breaks show in the player and as one cut line in the list', async ({ page }) => {
  await openNewDialogue(page);
  const long = 'and it goes on '.repeat(20);
  await typeLine(page, `First line\nSecond line ${long}`);
  await button(page, '[ Test Dialogue ]').click();

  const preview = nodeItems(page).locator('p');
  const cut = await preview.evaluate((element) => {
    const style = getComputedStyle(element);
    return {
      oneLine: element.getBoundingClientRect().height < parseFloat(style.fontSize) * 2,
      overflows: element.scrollWidth > element.clientWidth,
      ellipsis: style.textOverflow,
    };
  });
  expect(cut).toEqual({ oneLine: true, overflows: true, ellipsis: 'ellipsis' });

  await startButton(page).click();
  expect(await npcLine(page).innerText()).toMatch(/^First line\nSecond line and it goes on/);
});
