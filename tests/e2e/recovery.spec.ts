import type { Page } from '@playwright/test';
import { exportNow, INVALID_FILE_ERROR, oneNodeScript, pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import {
  button,
  editTwoNodes,
  editorTitle,
  errorLine,
  expectFrontPage,
  openNewDialogue,
  sidebarValue,
  typeLine,
} from './support/views.ts';

// A fault in the page is simulated by loading the page again: the page's session storage
// survives that in Chromium as it survives a killed page process in the real window.

const RESUME = '[ RESUME DIALOGUE ]';
const RECOVERED = 'The editor restarted after a fault. Your dialogue was recovered.';
const NOTHING_RECOVERED = 'The editor restarted after a fault. Nothing could be recovered.';
const RECOVERY_KEY = 'kvx-novaro.recovery';
/** Longer than the pause in edits after which the copy is taken, with room for a busy machine. */
const PAUSE_MS = 2000;
const ROOT_LINE = 'Who goes "there"?';

const menuEntries = (page: Page) => page.locator('.front-page-content .main-menu > button');
const recoveryLine = (page: Page) => page.locator('.front-page-content .recovery-note');
const storedRecord = (page: Page) =>
  page.evaluate((key) => sessionStorage.getItem(key), RECOVERY_KEY);

const FIVE_ENTRIES = [
  '[ NEW DIALOGUE ]',
  '[ LOAD DIALOGUE (.npd) ]',
  '[ NEWS & UPDATES ]',
  '[ CHANGELOG ]',
  '[ DOWNLOADS ]',
];

/** The page's process dies after the writer paused: the page comes back from its copy. */
async function faultAfterPause(page: Page): Promise<void> {
  await page.waitForTimeout(PAUSE_MS);
  await page.reload();
}

// Every test waits out a few pauses in edits.
test.describe.configure({ timeout: 90_000 });

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors.filter((text) => !text.startsWith('NPD Parsing Error:'))).toEqual([]);
});

test.describe('a fresh start', () => {
  test('shows the front page as always: no recovery line, no way back, nothing stored', async ({
    page,
  }) => {
    await page.goto('/');
    await expectFrontPage(page);
    await expect(menuEntries(page)).toHaveText(FIVE_ENTRIES);
    await expect(errorLine(page)).toHaveCount(0);
    await button(page, '[ CHANGELOG ]').click();
    await button(page, 'Main Menu').click();
    await page.waitForTimeout(PAUSE_MS);
    expect(await page.evaluate(() => sessionStorage.length)).toBe(0);
    // Loaded again with nothing opened: still the same front page.
    await page.reload();
    await expect(menuEntries(page)).toHaveText(FIVE_ENTRIES);
    await expect(errorLine(page)).toHaveCount(0);
  });
});

test.describe('after a fault', () => {
  test('the front page offers the dialogue back, and resume opens it on the same node, path and text', async ({
    page,
  }) => {
    const nextId = await editTwoNodes(page, ROOT_LINE);
    const before = await exportNow(page);
    await faultAfterPause(page);

    await expectFrontPage(page);
    await expect(recoveryLine(page)).toHaveText(RECOVERED);
    await expect(recoveryLine(page)).toHaveClass('error-message recovery-note');
    await expect(recoveryLine(page)).toHaveCSS('color', 'rgb(244, 67, 54)');
    await expect(menuEntries(page)).toHaveText([RESUME, ...FIVE_ENTRIES]);
    // One line, above the menu.
    const line = await recoveryLine(page).boundingBox();
    const firstEntry = await menuEntries(page).first().boundingBox();
    expect(line !== null && firstEntry !== null && line.y + line.height <= firstEntry.y).toBe(true);
    expect(line?.height).toBeLessThan(30);

    await button(page, RESUME).click();
    await expect(editorTitle(page)).toHaveText(`Node: ${nextId}`);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Then pass, friend.');
    expect((await exportNow(page)).equals(before)).toBe(true);
    await button(page, 'Back').click();
    await expect(editorTitle(page)).toHaveText('Node: root');
    await expect(page.getByPlaceholder('Player Text')).toHaveValue('A friend.');

    // The line has done its work once the writer is back.
    await button(page, '[ Main Menu ]').click();
    await expect(recoveryLine(page)).toHaveCount(0);
    await expect(menuEntries(page).first()).toHaveText(RESUME);
  });

  test('a second fault brings back the edits made after the first', async ({ page }) => {
    const nextId = await editTwoNodes(page, ROOT_LINE);
    await faultAfterPause(page);
    await button(page, RESUME).click();
    await typeLine(page, 'Then pass, friend. Quickly.');
    await faultAfterPause(page);
    await button(page, RESUME).click();
    await expect(editorTitle(page)).toHaveText(`Node: ${nextId}`);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Then pass, friend. Quickly.');
  });

  test('a damaged copy says that nothing could be recovered, and New takes the line away', async ({
    page,
  }) => {
    await editTwoNodes(page, ROOT_LINE);
    await page.waitForTimeout(PAUSE_MS);
    await page.evaluate((key) => {
      const record = sessionStorage.getItem(key) ?? '';
      sessionStorage.setItem(key, record.slice(0, record.length - 20));
    }, RECOVERY_KEY);
    await page.reload();
    await expect(recoveryLine(page)).toHaveText(NOTHING_RECOVERED);
    await expect(menuEntries(page)).toHaveText(FIVE_ENTRIES);
    await button(page, '[ NEW DIALOGUE ]').click();
    await expect(editorTitle(page)).toHaveText('Node: root');
    await button(page, '[ Main Menu ]').click();
    await expect(errorLine(page)).toHaveCount(0);
  });
});

test.describe('the copy', () => {
  test('is not taken while the writer types, only once the edits pause for a second', async ({
    page,
  }) => {
    // The page's clock, held still between steps, so that a busy machine cannot stretch the gaps
    // between keys.
    await page.clock.install();
    await openNewDialogue(page);
    await page.clock.pauseAt(Date.now() + 60_000);
    await page.clock.runFor(1100);
    await expect.poll(() => storedRecord(page)).not.toBeNull();
    const atRest = await storedRecord(page);
    const field = page.getByLabel('NPC Line');
    await field.press('End');
    for (let i = 0; i < 10; i++) {
      await field.press('x');
      await page.clock.runFor(900);
    }
    expect(await storedRecord(page)).toBe(atRest);
    await page.clock.runFor(200);
    await expect.poll(() => storedRecord(page)).not.toBe(atRest);
    // Taken from the text as it stood at the pause.
    await page.reload();
    await button(page, RESUME).click();
    await expect(page.getByLabel('NPC Line')).toHaveValue('A new story begins...xxxxxxxxxx');
  });

  test('of the old document goes at once when New replaces it; then the new one is kept', async ({
    page,
  }) => {
    await editTwoNodes(page, ROOT_LINE);
    await page.waitForTimeout(PAUSE_MS);
    await button(page, '[ New ]').click();
    await page.reload();
    // Nothing of the replaced document comes back.
    await expect(menuEntries(page)).toHaveText(FIVE_ENTRIES);
    await expect(errorLine(page)).toHaveCount(0);

    await button(page, '[ NEW DIALOGUE ]').click();
    await typeLine(page, 'A new start.');
    await faultAfterPause(page);
    await button(page, RESUME).click();
    await expect(page.getByLabel('NPC Line')).toHaveValue('A new start.');
    await expect(sidebarValue(page, 'Nodes')).toHaveText('1');
  });

  test('follows a good load, and outlives a refused one', async ({ page }) => {
    await editTwoNodes(page, ROOT_LINE);
    await page.waitForTimeout(PAUSE_MS);
    await pickFile(page, button(page, '[ Load .npd ]'), oneNodeScript('gate', 'Halt.'));
    await expect(editorTitle(page)).toHaveText('Node: gate');
    await typeLine(page, 'Halt, stranger.');
    await page.waitForTimeout(PAUSE_MS);
    await pickFile(page, button(page, '[ Load .npd ]'), 'no nodes here');
    await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
    await faultAfterPause(page);

    await expect(recoveryLine(page)).toHaveText(RECOVERED);
    await button(page, RESUME).click();
    await expect(editorTitle(page)).toHaveText('Node: gate');
    await expect(page.getByLabel('NPC Line')).toHaveValue('Halt, stranger.');
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('Guard');
  });
});
