import { readFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, flowBox, sidebarValue } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

/** Fails unless the focused element shows it: an outline, or the glow of the editor's fields. */
async function expectFocusShown(page: Page): Promise<void> {
  const shown = await page.evaluate(() => {
    const focused = document.activeElement;
    if (focused === null || focused === document.body) return 'nothing has focus';
    const style = getComputedStyle(focused);
    const outlined = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
    return outlined || style.boxShadow !== 'none' ? 'shown' : `${focused.outerHTML.slice(0, 80)}`;
  });
  expect(shown).toBe('shown');
}

/** Presses Tab (or Shift+Tab) until `target` has focus; fails after a page's worth of stops. */
async function tabTo(page: Page, target: Locator, key: 'Tab' | 'Shift+Tab' = 'Tab') {
  for (let stop = 0; stop < 40; stop += 1) {
    if (await target.evaluate((element) => element === document.activeElement)) {
      await expectFocusShown(page);
      return;
    }
    await page.keyboard.press(key);
  }
  throw new Error(`${key} never reached ${target.toString()}`);
}

async function pressOn(page: Page, target: Locator, key: 'Tab' | 'Shift+Tab' = 'Tab') {
  await tabTo(page, target, key);
  await page.keyboard.press('Enter');
}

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
