import type { Page } from '@playwright/test';
import { exportNow, INVALID_FILE_ERROR, oneNodeScript, pickFile } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import {
  button,
  editTwoNodes,
  editorTitle,
  errorLine,
  expectFrontPage,
  sidebarValue,
  typeLine,
} from './support/views.ts';

const RESUME = '[ RESUME DIALOGUE ]';
const resume = (page: Page) => button(page, RESUME);
const menuEntries = (page: Page) => page.locator('.front-page-content .main-menu > button');

/** Files a writer may pick by mistake; the reader refuses each of them. */
const REFUSED_FILES = [
  {
    name: 'a picture',
    fileName: 'portrait.png',
    bytes: Buffer.from([
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
      0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x00,
    ]),
  },
  {
    name: 'a binary',
    fileName: 'tool.bin',
    // An executable's header and then every byte value, zeros included.
    bytes: Buffer.concat([
      Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0x02, 0x01, 0x01, 0x00]),
      Buffer.from(Array.from({ length: 512 }, (_, i) => (i * 37 + 11) % 256)),
    ]),
  },
  {
    name: 'UTF-16 without a byte-order mark',
    fileName: 'dialogue.npd',
    bytes: Buffer.from(oneNodeScript('start', 'Lost in translation.'), 'utf16le'),
  },
] as const;

const BINARY = REFUSED_FILES[1];

const ROOT_LINE = 'Who goes there?';

/** The editor stands on `nodeId` with its line, and one back step reaches the edited root. */
async function expectEditorAsLeft(page: Page, nodeId: string) {
  await expect(editorTitle(page)).toHaveText(`Node: ${nodeId}`);
  await expect(page.getByLabel('NPC Line')).toHaveValue('Then pass, friend.');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('2');
  await button(page, 'Back').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(page.getByLabel('NPC Line')).toHaveValue(ROOT_LINE);
  await expect(page.getByPlaceholder('Player Text')).toHaveValue('A friend.');
  await expect(button(page, 'Back')).toHaveCount(0);
}

test.afterEach(({ consoleErrors }) => {
  // A refused file is logged on purpose; anything else is a fault.
  expect(consoleErrors.filter((text) => !text.startsWith('NPD Parsing Error:'))).toEqual([]);
});

test.describe('before any document was opened', () => {
  test('the menu has its five entries and no way back', async ({ page }) => {
    await page.goto('/');
    await expect(menuEntries(page)).toHaveText([
      '[ NEW DIALOGUE ]',
      '[ LOAD DIALOGUE (.npd) ]',
      '[ NEWS & UPDATES ]',
      '[ CHANGELOG ]',
      '[ DOWNLOADS ]',
    ]);
    await expect(resume(page)).toHaveCount(0);
  });

  test('a refused file or a visit to a page offers none either', async ({ page }) => {
    await page.goto('/');
    await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), BINARY.bytes, BINARY.fileName);
    await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
    await expect(resume(page)).toHaveCount(0);
    await button(page, '[ CHANGELOG ]').click();
    await button(page, 'Main Menu').click();
    await expectFrontPage(page);
    await expect(menuEntries(page)).toHaveCount(5);
    await expect(resume(page)).toHaveCount(0);
  });
});

test('a binary picked from the toolbar: resume, and the export is byte for byte the same', async ({
  page,
}) => {
  const nextId = await editTwoNodes(page, ROOT_LINE);
  const before = await exportNow(page);

  await pickFile(page, button(page, '[ Load .npd ]'), BINARY.bytes, BINARY.fileName);
  await expectFrontPage(page);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
  // At the top of the menu, in the look of the others.
  await expect(menuEntries(page)).toHaveText([
    RESUME,
    '[ NEW DIALOGUE ]',
    '[ LOAD DIALOGUE (.npd) ]',
    '[ NEWS & UPDATES ]',
    '[ CHANGELOG ]',
    '[ DOWNLOADS ]',
  ]);
  await expect(menuEntries(page)).toHaveClass(Array(6).fill('menu-button'));

  await resume(page).click();
  await expect(editorTitle(page)).toHaveText(`Node: ${nextId}`);
  await expect(page.locator('.error-message')).toHaveCount(0);
  const after = await exportNow(page);
  expect(after.toString('utf-8')).toContain('NPCText "Then pass, friend."');
  expect(after.equals(before)).toBe(true);
  await expectEditorAsLeft(page, nextId);
});

test('each refused kind of file leaves the writer one click from the document', async ({
  page,
}) => {
  const nextId = await editTwoNodes(page, ROOT_LINE);
  for (const refused of REFUSED_FILES) {
    await pickFile(page, button(page, '[ Load .npd ]'), refused.bytes, refused.fileName);
    await expect(errorLine(page), refused.name).toHaveText(INVALID_FILE_ERROR);
    await resume(page).click();
    await expect(editorTitle(page), refused.name).toHaveText(`Node: ${nextId}`);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Then pass, friend.');
  }
  await expectEditorAsLeft(page, nextId);
  // The message stays for the front page until New or a good load, as before.
  await button(page, '[ Main Menu ]').click();
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
});

test('"[ Main Menu ]" and back returns to the same node and path', async ({ page }) => {
  const nextId = await editTwoNodes(page, ROOT_LINE);
  const before = await exportNow(page);
  await button(page, '[ Main Menu ]').click();
  await expectFrontPage(page);
  await expect(page.locator('.error-message')).toHaveCount(0);
  await resume(page).click();
  expect((await exportNow(page)).equals(before)).toBe(true);
  await expectEditorAsLeft(page, nextId);
});

test('a loaded document is offered again too', async ({ page }) => {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), oneNodeScript('gate', 'Halt.'));
  await expect(editorTitle(page)).toHaveText('Node: gate');
  await typeLine(page, 'Halt, stranger.');
  await button(page, '[ Main Menu ]').click();
  await resume(page).click();
  await expect(editorTitle(page)).toHaveText('Node: gate');
  await expect(page.getByLabel('NPC Line')).toHaveValue('Halt, stranger.');
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('Guard');
});

test('an information page and its back button lead to the menu that still offers the way back', async ({
  page,
}) => {
  const nextId = await editTwoNodes(page, ROOT_LINE);
  await button(page, '[ Main Menu ]').click();
  for (const entry of ['[ NEWS & UPDATES ]', '[ CHANGELOG ]', '[ DOWNLOADS ]']) {
    await button(page, entry).click();
    await expect(resume(page)).toHaveCount(0);
    await button(page, 'Main Menu').click();
    await expectFrontPage(page);
    await expect(menuEntries(page).first()).toHaveText(RESUME);
  }
  await resume(page).click();
  await expectEditorAsLeft(page, nextId);
});

test('leaving a test run by the main menu resumes in the editor where the test stood', async ({
  page,
}) => {
  const nextId = await editTwoNodes(page, ROOT_LINE);
  await button(page, '[ Test Dialogue ]').click();
  await page.getByRole('option').first().click();
  await button(page, 'Start Test').click();
  await button(page, '1. A friend.').click();
  await expect(page.locator('.player-view-npc-line .line')).toHaveText('Then pass, friend.');

  await button(page, '[ Main Menu ]').click();
  await resume(page).click();
  await expectEditorAsLeft(page, nextId);
});

test.describe('keyboard', () => {
  test('Tab reaches the entry first, it shows the focus ring, and Enter resumes', async ({
    page,
  }) => {
    const nextId = await editTwoNodes(page, ROOT_LINE);
    await button(page, '[ Main Menu ]').click();
    await expectFrontPage(page);
    // Arriving on the front page puts focus on its first entry: the way back.
    await expect(resume(page)).toBeFocused();

    // It stands first in the tab order: Tab leads on to the next entry, Shift+Tab back to it.
    const focusedText = () => page.evaluate(() => document.activeElement?.textContent ?? '');
    await page.keyboard.press('Tab');
    expect(await focusedText()).toBe('[ NEW DIALOGUE ]');
    await page.keyboard.press('Shift+Tab');
    await expect(resume(page)).toBeFocused();

    // Polled: menu entries ease every property, their ring included. Both entries must end
    // with the same ring as every other focused control.
    const ring = (caption: string) => () =>
      button(page, caption).evaluate((element) => {
        const style = getComputedStyle(element);
        return {
          focusVisible: element.matches(':focus-visible'),
          outline: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`,
        };
      });
    const FOCUS_RING = { focusVisible: true, outline: 'solid 2px rgb(43, 255, 139)' };
    await expect.poll(ring(RESUME)).toEqual(FOCUS_RING);

    // The next entry is "[ NEW DIALOGUE ]", with the same ring.
    await page.keyboard.press('Tab');
    await expect(button(page, '[ NEW DIALOGUE ]')).toBeFocused();
    await expect.poll(ring('[ NEW DIALOGUE ]')).toEqual(FOCUS_RING);

    await page.keyboard.press('Shift+Tab');
    await expect(resume(page)).toBeFocused();
    await page.keyboard.press('Enter');
    await expectEditorAsLeft(page, nextId);
  });
});
