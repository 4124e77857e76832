import { readFile } from 'node:fs/promises';
import { test, expect } from './support/fixtures.ts';
import { expectFocusShown, pressOn } from './support/keyboard.ts';
import { button, editorTitle, flowBox, sidebarValue } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

test("the writer's whole journey works with the keyboard alone, focus always shown", async ({
  page,
}) => {
  test.slow();
  await page.goto('/');
  const line = page.getByLabel('NPC Line');

  await pressOn(page, button(page, '[ NEW DIALOGUE ]'));
  await expect(editorTitle(page)).toHaveText('Node: root');
  // The new view takes the focus where the writing starts.
  await expect(line).toBeFocused();
  await expectFocusShown(page);
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.type('Halt, traveller.');
  await expect(line).toHaveValue('Halt, traveller.');

  await pressOn(page, button(page, 'Add Response'));
  await expect(sidebarValue(page, 'Nodes')).toHaveText('2');
  const jump = page.getByRole('button', { name: /^JUMP TO: / });
  const target = ((await jump.textContent()) ?? '').replace('JUMP TO: ', '');

  await pressOn(page, jump, 'Shift+Tab');
  await expect(editorTitle(page)).toHaveText(`Node: ${target}`);
  await expect(line).toBeFocused();
  await expectFocusShown(page);

  await pressOn(page, button(page, 'Back'), 'Shift+Tab');
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(line).toBeFocused();

  await pressOn(page, flowBox(page, target));
  await expect(editorTitle(page)).toHaveText(`Node: ${target}`);
  await expect(flowBox(page, target)).toBeFocused();
  await expectFocusShown(page);

  await pressOn(page, button(page, '[ Test Dialogue ]'));
  const startNodes = page.getByRole('listbox', { name: 'Starting node' });
  // The setup opens on its filter; the list is the next stop.
  await expect(page.getByRole('combobox', { name: 'Filter starting nodes' })).toBeFocused();
  await expectFocusShown(page);
  await page.keyboard.press('Tab');
  await expect(startNodes).toBeFocused();
  await expectFocusShown(page);
  await page.keyboard.press('Home');
  await expect(startNodes.getByRole('option', { selected: true })).toContainText('root');
  await pressOn(page, button(page, 'Start Test'));
  await expect(page.locator('.player-view-npc-line .line')).toHaveText('Halt, traveller.');
  const response = page.getByRole('button', { name: '1. New player response...' });
  await expect(response).toBeFocused();
  await expectFocusShown(page);
  await page.keyboard.press('Enter');
  await expect(page.getByText('-- End of Conversation --')).toBeVisible();
  // The pressed response is gone with its node: focus moves on to the way out.
  await expect(button(page, 'Exit Test Mode')).toBeFocused();
  await expectFocusShown(page);
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).toHaveText(`Node: ${target}`);
  await expect(line).toBeFocused();

  const download = page.waitForEvent('download');
  await pressOn(page, button(page, '[ Export .npd ]'), 'Shift+Tab');
  const file = await download;
  expect(file.suggestedFilename()).toBe('dialogue.npd');
  expect(await readFile((await file.path())!, 'utf8')).toContain('NPCText "Halt, traveller."');
});

test('leaving a view by keyboard puts focus on the next view, never on the page itself', async ({
  page,
}) => {
  test.slow();
  await page.goto('/');
  for (const [entry, title] of [
    ['[ NEWS & UPDATES ]', 'News & Updates'],
    ['[ CHANGELOG ]', 'Version Changelog'],
    ['[ DOWNLOADS ]', 'Downloads'],
  ] as const) {
    await pressOn(page, button(page, entry));
    await expect(page.locator('.page-header h3')).toHaveText(title);
    await expect(button(page, 'Main Menu')).toBeFocused();
    // Its content is a stop of its own, so the keyboard scrolls it.
    await page.keyboard.press('Tab');
    await expect(page.getByRole('region', { name: title })).toBeFocused();
    await expectFocusShown(page);
    await pressOn(page, button(page, 'Main Menu'), 'Shift+Tab');
    await expect(button(page, '[ NEW DIALOGUE ]')).toBeFocused();
    await expectFocusShown(page);
  }
});
