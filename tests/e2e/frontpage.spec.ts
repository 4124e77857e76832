import { test, expect } from './support/fixtures.ts';
import { INVALID_FILE_ERROR, NODELESS_SCRIPT, pickFile } from './support/dialogueFiles.ts';
import { button, editorTitle, errorLine } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  // A refused file is logged on purpose; anything else is a fault.
  expect(consoleErrors.filter((text) => !text.startsWith('NPD Parsing Error:'))).toEqual([]);
});

test('greets the user and offers the five entries in order', async ({ page }) => {
  await page.goto('/');
  const content = page.locator('.page-container > .front-page-content');
  await expect(content.locator('h1.font-special-elite')).toHaveText('Welcome to the KVX');
  await expect(content.locator('> p').first()).toHaveText(
    'Cinderwake Dialogue Creator - Novaro Edition',
  );
  await expect(content.locator('.menu-divider')).toHaveText('Please select an option:');
  await expect(content.locator('.main-menu > button.menu-button')).toHaveText([
    '[ NEW DIALOGUE ]',
    '[ LOAD DIALOGUE (.npd) ]',
    '[ NEWS & UPDATES ]',
    '[ CHANGELOG ]',
    '[ DOWNLOADS ]',
  ]);
  await expect(page.locator('.page-container > .page-footer-note p')).toHaveText([
    'This terminal is the property of Termak Industries.',
    'Unauthorized access is strictly prohibited.',
  ]);
  // With no import error nothing follows the menu but the hidden picker.
  await expect(content.locator('.main-menu ~ *')).toHaveCount(1);
  await expect(content.locator('.main-menu + input[type="file"]')).toBeHidden();
});

test('"[ NEW DIALOGUE ]" opens the default document at its root', async ({ page }) => {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(page.getByLabel('NPC Line')).toHaveValue('A new story begins...');
});

test.describe('placement', () => {
  test.use({ viewport: { width: 1280, height: 1024 } });

  test('a third of the free height above the menu, two thirds below it', async ({ page }) => {
    await page.goto('/');
    const gaps = await page.evaluate(() => {
      const box = (selector: string) =>
        (document.querySelector(selector) as Element).getBoundingClientRect();
      const container = box('.page-container');
      const content = box('.front-page-content');
      const note = box('.page-footer-note');
      return {
        above: content.top - (container.top + 16),
        between: note.top - content.bottom,
        below: container.bottom - 16 - note.bottom,
        left: content.left - container.left,
        right: container.right - content.right,
      };
    });
    expect(gaps.above).toBeGreaterThan(50);
    expect(gaps.between).toBeCloseTo(gaps.above * 2, 0);
    expect(gaps.below).toBeCloseTo(0, 0);
    expect(gaps.left).toBeCloseTo(gaps.right, 0);
  });
});

test('in the 800 x 600 window the message of a failed load is shown whole', async ({ page }) => {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), NODELESS_SCRIPT);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
  await expect(errorLine(page)).toBeInViewport({ ratio: 1 });
});
