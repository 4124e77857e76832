import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import { runAxe } from './support/axe.ts';
import { exportFile, pickFile, utf8 } from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

/** A guard whose first response starts with "=", which spreadsheets take for a formula. */
const GATE_SCRIPT = `NPCName "Guard"
Location "Gate"

Node "start"
notes "gruff"
is_wtg = false
{
NPCText "Halt, stranger."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "=Let me in" linkto "gate"  notes ""
          int=4 Reaction=REACTION_NEUTRAL playertext "Bye." linkto "start"  notes "leaves"
              }
}

Node "gate"
notes ""
is_wtg = false
{
NPCText "Fine, go on."
}
`;

const GATE_STRINGS =
  '\ufeffid,kind,speaker,text,translation,notes,context,length\r\n' +
  'start,line,Guard,"Halt, stranger.",,gruff,,15\r\n' +
  `start#1,response,Player,"'=Let me in",,,"Halt, stranger.",10\r\n` +
  'start#2,response,Player,Bye.,,leaves,"Halt, stranger.",4\r\n' +
  `gate,line,Guard,"Fine, go on.",,,"'=Let me in",12\r\n`;

/** The table as a spreadsheet of a comma-decimal language saves it: semicolons, CR LF. */
const FRENCH_TABLE =
  'id;kind;speaker;text;translation;notes;context;length\r\n' +
  'start;line;Guard;Halt, stranger.;Halte, étranger.;gruff;;15\r\n' +
  `start#1;response;Player;'=Let me in;'=Laissez-moi entrer;;Halt, stranger.;10\r\n` +
  'start#2;response;Player;Bye.;Adieu.;leaves;Halt, stranger.;4\r\n' +
  `gate;line;Guard;Fine, go on.;"Bien; allez-y.";;'=Let me in;12\r\n`;

/** A missing row (start#2), an unknown id (gone) and a changed text (start). */
const STALE_TABLE =
  '\ufeffid;kind;text;translation\r\n' +
  'start;line;Halt, who goes there?;Halte !\r\n' +
  `start#1;response;'=Let me in;Laissez-moi entrer\r\n` +
  'gone;line;Old line.;Vieille ligne.\r\n' +
  'gate;line;Fine, go on.;Bien, allez-y.\r\n';

const STALE_REPORT =
  'Translation "fr" loaded. Rows with ids the dialogue does not have (1): gone. ' +
  'Texts with no translation (1): start#2. ' +
  'Texts changed since the export (translation may be out of date) (1): start.';

const languageField = (page: Page) => page.getByLabel('Language', { exact: true });
const status = (page: Page) => page.locator('.translation-status');
const npcLine = (page: Page) => page.getByLabel('NPC Line');

/** Opens GATE_SCRIPT in the editor and starts recording the page notices. */
async function openGate(page: Page) {
  await page.goto('/');
  await page.evaluate(() => {
    const notices: unknown[] = [];
    (window as unknown as { notices: unknown[] }).notices = notices;
    window.addEventListener('kvx-page-notice', (event) =>
      notices.push((event as CustomEvent).detail),
    );
  });
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), GATE_SCRIPT);
  await expect(editorTitle(page)).toHaveText('Node: start');
}

const notices = (page: Page) =>
  page.evaluate(() => (window as unknown as { notices: unknown[] }).notices);

async function download(page: Page, caption: string) {
  const started = page.waitForEvent('download');
  await button(page, caption).click();
  const file = await started;
  return { name: file.suggestedFilename(), text: (await readFile(await file.path())).toString() };
}

async function loadTranslation(page: Page, language: string, table: string) {
  await languageField(page).fill(language);
  await pickFile(page, button(page, '[ Load Translation ]'), utf8(table), 'table.csv');
}

test('"[ Export Strings ]" saves the string table, formula-safe, with a byte-order mark', async ({
  page,
}) => {
  await openGate(page);
  expect(await download(page, '[ Export Strings ]')).toEqual({
    name: 'dialogue-strings.csv',
    text: GATE_STRINGS,
  });
});

test('"[ Export Voice Script ]" saves the lines in play order with a file name each', async ({
  page,
}) => {
  await openGate(page);
  expect(await download(page, '[ Export Voice Script ]')).toEqual({
    name: 'dialogue-voice.csv',
    text:
      '\ufefffile,speaker,line,direction,words\r\n' +
      'Guard_start,Guard,"Halt, stranger.",gruff,2\r\n' +
      'Guard_gate,Guard,"Fine, go on.",,3\r\n',
  });
});

test('a semicolon table with CR LF opens the translated dialogue, which plays and round-trips as .npd', async ({
  page,
}) => {
  await openGate(page);
  await loadTranslation(page, 'fr', FRENCH_TABLE);
  await expect(npcLine(page)).toHaveValue('Halte, étranger.');
  await expect(status(page)).toHaveText('Translation "fr" loaded.');
  expect(await notices(page)).toEqual([{ text: 'Translation "fr" loaded.', tone: 'info' }]);

  // Plays in test mode.
  await button(page, '[ Test Dialogue ]').click();
  await button(page, 'Start Test').click();
  await expect(page.locator('.player-view-npc-line .line')).toHaveText('Halte, étranger.');
  await expect(page.locator('.player-option-button')).toHaveText([
    '1. =Laissez-moi entrer',
    '2. Adieu.',
  ]);
  await page.locator('.player-option-button').first().click();
  await expect(page.locator('.player-view-npc-line .line')).toHaveText('Bien; allez-y.');
  await button(page, 'Exit Test Mode').click();

  // Exports as a script that loads back the same.
  const first = await exportFile(page);
  expect(first.bytes.toString()).toContain('Language "fr"');
  expect(first.bytes.toString()).toContain('NPCText "Halte, étranger."');
  await pickFile(page, button(page, '[ Load .npd ]'), first.bytes);
  await expect(npcLine(page)).toHaveValue('Halte, étranger.');
  expect((await exportFile(page)).bytes.equals(first.bytes)).toBe(true);
});

test('a stale table names exactly the missing row, the unknown id and the changed text', async ({
  page,
}) => {
  await openGate(page);
  await loadTranslation(page, 'fr', STALE_TABLE);
  await expect(status(page)).toHaveText(STALE_REPORT);
  expect(await notices(page)).toEqual([{ text: STALE_REPORT, tone: 'error' }]);
  await expect(npcLine(page)).toHaveValue('Halte !');
  // One undo step takes the whole translation back.
  await page.getByRole('button', { name: 'Undo', exact: true }).click();
  await expect(npcLine(page)).toHaveValue('Halt, stranger.');
  await page.getByRole('button', { name: 'Redo', exact: true }).click();
  await expect(npcLine(page)).toHaveValue('Halte !');
  // No file holds the translated dialogue yet: closing the window asks first.
  const asks = await page.evaluate(() => {
    const ask = (window as unknown as Record<string, unknown>).kvxCloseRequested;
    return typeof ask === 'function' && (ask as () => unknown)() === true;
  });
  expect(asks).toBe(true);
  await expect(page.getByRole('alertdialog')).toBeVisible();
});

for (const [name, content] of [
  ['a dialogue script', GATE_SCRIPT],
  ['an empty file', ''],
] as const) {
  test(`${name} is refused as no string table and the document stays`, async ({ page }) => {
    await openGate(page);
    await npcLine(page).fill('Edited, not saved.');
    await loadTranslation(page, 'fr', content);
    const refusal =
      'This file is not a string table: it needs the columns id, kind, text, translation.';
    await expect(status(page)).toHaveText(refusal);
    expect(await notices(page)).toEqual([{ text: refusal, tone: 'error' }]);
    await expect(editorTitle(page)).toHaveText('Node: start');
    await expect(npcLine(page)).toHaveValue('Edited, not saved.');
  });
}

test('without a language code the load asks for one and opens no file dialog', async ({ page }) => {
  await openGate(page);
  let chooserOpened = false;
  page.on('filechooser', () => (chooserOpened = true));
  await button(page, '[ Load Translation ]').click();
  await expect(status(page)).toHaveText('Enter the language code first, such as "fr".');
  await expect(languageField(page)).toBeFocused();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
  expect(chooserOpened).toBe(false);
});

test.describe('at 800 × 600', () => {
  test.use({ reducedMotion: 'reduce' });

  test('the group is reached by keyboard, the sidebar scrolls to it, and axe-core finds nothing serious', async ({
    page,
  }, testInfo) => {
    test.slow();
    await openGate(page);
    await loadTranslation(page, 'fr', STALE_TABLE);
    await expect(status(page)).toHaveText(STALE_REPORT);
    await languageField(page).focus();
    await page.keyboard.press('Shift+Tab');
    await expect(button(page, '[ Export Voice Script ]')).toBeFocused();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await expect(button(page, '[ Load Translation ]')).toBeFocused();
    const sidebar = await page.locator('.sidebar').boundingBox();
    const load = await button(page, '[ Load Translation ]').boundingBox();
    expect(load !== null && sidebar !== null).toBe(true);
    expect(load!.x + load!.width).toBeLessThanOrEqual(sidebar!.x + sidebar!.width);
    expect(load!.y + load!.height).toBeLessThanOrEqual(sidebar!.y + sidebar!.height);
    await page.screenshot({ path: testInfo.outputPath('translation-800x600.png') });
    await status(page).scrollIntoViewIfNeeded();
    await expect(status(page)).toBeInViewport();
    await page.screenshot({ path: testInfo.outputPath('translation-report-800x600.png') });

    const { violations } = await runAxe(page, '.sidebar');
    const serious = violations.filter(
      (finding) =>
        finding.id !== 'color-contrast' &&
        (finding.impact === 'serious' || finding.impact === 'critical'),
    );
    expect(serious).toEqual([]);
  });
});
