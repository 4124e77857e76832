import type { Page } from '@playwright/test';
import { runAxe } from './support/axe.ts';
import {
  DEFAULT_SCRIPT,
  GUARD_SCRIPT,
  INVALID_FILE_ERROR,
  NODELESS_SCRIPT,
  exportNow,
  pickFile,
  settle,
} from './support/dialogueFiles.ts';
import { expect, test } from './support/fixtures.ts';
import { button, editorTitle, errorLine, flowBox, openNewDialogue } from './support/views.ts';

const undoButton = (page: Page) => page.getByRole('button', { name: 'Undo', exact: true });
const redoButton = (page: Page) => page.getByRole('button', { name: 'Redo', exact: true });
const lineField = (page: Page) => page.getByLabel('NPC Line');
const jumpButtons = (page: Page) => page.getByRole('button', { name: /^JUMP TO: / });

/** What the writer sees of the document and where they are; with the export, the whole of it. */
interface Seen {
  title: string;
  line: string;
  jumps: string[];
  script: string;
}

async function seen(page: Page): Promise<Seen> {
  return {
    title: (await editorTitle(page).textContent()) ?? '',
    line: await lineField(page).inputValue(),
    jumps: await jumpButtons(page).allTextContents(),
    script: (await exportNow(page)).toString('utf8'),
  };
}

async function expectSeen(page: Page, expected: Seen) {
  await expect(editorTitle(page)).toHaveText(expected.title);
  await expect(lineField(page)).toHaveValue(expected.line);
  await expect(jumpButtons(page)).toHaveText(expected.jumps);
  expect((await exportNow(page)).toString('utf8')).toBe(expected.script);
}

async function loadThroughToolbar(page: Page, text: string) {
  await pickFile(page, button(page, '[ Load .npd ]'), text);
}

test.describe('undo and redo', () => {
  test('a writer takes every step back, by keyboard and by mouse, and does them all again', async ({
    page,
  }) => {
    test.slow();
    await openNewDialogue(page);
    const states: Seen[] = [await seen(page)];

    // One burst of typing is one step.
    await lineField(page).click();
    await page.keyboard.press('ControlOrMeta+A');
    await page.keyboard.type('Who goes there?');
    states.push(await seen(page));
    for (let added = 0; added < 3; added++) {
      await button(page, 'Add Response').click();
      states.push(await seen(page));
    }
    await button(page, 'Link Response').click();
    await page.getByRole('combobox', { name: 'Link Response to node' }).fill('root');
    await page.keyboard.press('Enter');
    await expect(jumpButtons(page)).toHaveCount(4);
    states.push(await seen(page));
    // A move is no step: the rename's undo comes back to the node it was made on.
    await jumpButtons(page).first().click();
    await page.getByRole('button', { name: 'Rename Node' }).click();
    await page.getByLabel('New node name').fill('hall');
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: hall');
    const last = await seen(page);
    const finalExport = last.script;

    // Back to the start: the keys in a field and outside one, and the control.
    const undoes = [
      async () => {
        await lineField(page).focus();
        await page.keyboard.press('ControlOrMeta+Z');
      },
      async () => {
        await page.locator('body').click({ position: { x: 5, y: 595 } });
        await page.keyboard.press('ControlOrMeta+Z');
      },
      () => undoButton(page).click(),
    ];
    // The rename's undo stays on the node it was made on, under its old name.
    const renamed = states[states.length - 1]!.jumps[0]!.replace('JUMP TO: ', '');
    states.push(last);
    const places = states.map((state, step) =>
      step === states.length - 2
        ? { title: `Node: ${renamed}`, line: '...', jumps: [], script: state.script }
        : state,
    );
    for (let step = states.length - 2; step >= 0; step--) {
      await undoes[step % undoes.length]!();
      await expectSeen(page, places[step]!);
      // The chart follows: a box for the root and one for each response added so far.
      await expect(page.locator('.visualizer-wrapper svg g.flow-node')).toHaveCount(
        1 + Math.min(3, Math.max(0, step - 1)),
      );
    }
    await expect(undoButton(page)).toBeDisabled();
    await expect(redoButton(page)).toBeEnabled();

    const redoes = [
      () => page.keyboard.press('ControlOrMeta+Shift+Z'),
      () => page.keyboard.press('ControlOrMeta+Y'),
      () => redoButton(page).click(),
    ];
    // Redo shows each change where it was made.
    for (let step = 1; step < states.length; step++) {
      await redoes[step % redoes.length]!();
      await expectSeen(page, states[step]!);
    }
    await expect(redoButton(page)).toBeDisabled();
    expect((await exportNow(page)).toString('utf8')).toBe(finalExport);
  });

  test('Ctrl+Z on a fresh document changes nothing, in a field or outside one', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await expect(undoButton(page)).toBeDisabled();
    await expect(redoButton(page)).toBeDisabled();
    const line = await lineField(page).inputValue();
    await lineField(page).focus();
    await page.keyboard.press('ControlOrMeta+Z');
    await page.getByLabel('Node Notes').focus();
    await page.keyboard.press('ControlOrMeta+Z');
    await page.keyboard.press('ControlOrMeta+Shift+Z');
    await page.locator('body').click({ position: { x: 5, y: 595 } });
    await page.keyboard.press('ControlOrMeta+Z');
    await page.keyboard.press('ControlOrMeta+Y');
    await settle(page);
    await expect(lineField(page)).toHaveValue(line);
    await expect(page.getByLabel('Node Notes')).toHaveValue('');
    await expect(editorTitle(page)).toHaveText('Node: root');
    expect((await exportNow(page)).toString('utf8')).toBe(DEFAULT_SCRIPT);

    // Nor does it move the caret of the next keystroke.
    await lineField(page).focus();
    await page.keyboard.press('ControlOrMeta+Z');
    await lineField(page).evaluate((field: HTMLTextAreaElement) => field.setSelectionRange(19, 19));
    await page.keyboard.type('.');
    await expect(lineField(page)).toHaveValue('A new story begins....');
    expect(
      await lineField(page).evaluate((field: HTMLTextAreaElement) => field.selectionStart),
    ).toBe(20);
  });

  test('undo after [ New ] brings back the document in hand, on the node the writer was on', async ({
    page,
  }) => {
    await page.goto('/');
    await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), GUARD_SCRIPT);
    await expect(editorTitle(page)).toHaveText('Node: start');
    await page.getByRole('button', { name: 'JUMP TO: 2', exact: true }).click();
    const loaded = await seen(page);
    await button(page, '[ New ]').click();
    await expect(editorTitle(page)).toHaveText('Node: root');
    await page.keyboard.press('ControlOrMeta+Z');
    await expectSeen(page, loaded);
    // The chart follows, drawn afresh for the document back in hand.
    await expect(flowBox(page, '2')).toBeVisible();
    await expect(flowBox(page, 'root')).toHaveCount(0);
    // The path came back too.
    await page.getByRole('button', { name: 'Back', exact: true }).click();
    await expect(editorTitle(page)).toHaveText('Node: start');
    await redoButton(page).click();
    await expect(editorTitle(page)).toHaveText('Node: root');
    await expect(flowBox(page, 'root')).toBeVisible();
    await expect(flowBox(page, 'start')).toHaveCount(0);
    expect((await exportNow(page)).toString('utf8')).toBe(DEFAULT_SCRIPT);
  });

  test('undo after a load brings back the document it replaced; a failed load is no step', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await lineField(page).fill('Edited before the load.');
    const edited = await seen(page);
    await loadThroughToolbar(page, GUARD_SCRIPT);
    await expect(editorTitle(page)).toHaveText('Node: start');
    await page.keyboard.press('ControlOrMeta+Z');
    await expectSeen(page, edited);

    // A refused file leaves the history as it was: the next undo takes back the edit.
    await loadThroughToolbar(page, NODELESS_SCRIPT);
    await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
    await button(page, '[ RESUME DIALOGUE ]').click();
    await expectSeen(page, edited);
    await undoButton(page).click();
    await expect(lineField(page)).toHaveValue('A new story begins...');
    expect((await exportNow(page)).toString('utf8')).toBe(DEFAULT_SCRIPT);
    await expect(undoButton(page)).toBeDisabled();
  });

  test('a pause ends a burst of typing; the caret stays where the text changed', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await lineField(page).fill('Hello world');
    // Past the pause that ends a burst.
    await page.waitForTimeout(1300);
    await lineField(page).focus();
    await page.keyboard.press('ControlOrMeta+Home');
    for (let i = 0; i < 'Hello'.length; i++) await page.keyboard.press('ArrowRight');
    await page.keyboard.type(', brave');
    await expect(lineField(page)).toHaveValue('Hello, brave world');

    await page.keyboard.press('ControlOrMeta+Z');
    await expect(lineField(page)).toHaveValue('Hello world');
    await expect(lineField(page)).toBeFocused();
    expect(
      await lineField(page).evaluate((field: HTMLTextAreaElement) => field.selectionStart),
    ).toBe(5);
    await page.keyboard.press('ControlOrMeta+Shift+Z');
    await expect(lineField(page)).toHaveValue('Hello, brave world');
    expect(await lineField(page).evaluate((field: HTMLTextAreaElement) => field.selectionEnd)).toBe(
      12,
    );
    await page.keyboard.press('ControlOrMeta+Z');
    await page.keyboard.press('ControlOrMeta+Z');
    await expect(lineField(page)).toHaveValue('A new story begins...');
  });

  test('the rename field keeps its own undo: its text is not in the document yet', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await lineField(page).fill('Kept.');
    await page.getByRole('button', { name: 'Rename Node' }).click();
    await page.keyboard.type('gate');
    await page.keyboard.press('ControlOrMeta+Z');
    await expect(lineField(page)).toHaveValue('Kept.');
  });

  test('the controls stand in the node heading, inside the editor panel; axe finds nothing serious', async ({
    page,
  }, testInfo) => {
    await openNewDialogue(page);
    await lineField(page).fill('Something to take back.');
    await page.getByLabel('Node Notes').fill('And something to do again.');
    await page.keyboard.press('ControlOrMeta+Z');
    await expect(undoButton(page)).toBeEnabled();
    await expect(redoButton(page)).toBeEnabled();
    // The toolbar keeps the Part's row as it is.
    await expect(page.locator('.toolbar > button')).toHaveText([
      '[ Main Menu ]',
      '[ New ]',
      '[ Load .npd ]',
      '[ Export .npd ]',
      '[ Test Dialogue ]',
    ]);
    await expect(
      page.locator('.editor-header').getByRole('group', { name: 'History' }),
    ).toBeVisible();
    const panel = (await page.locator('.dialogue-editor').boundingBox())!;
    const speaker = (await page.getByText('SPEAKER: Narrator').boundingBox())!;
    for (const control of [undoButton(page), redoButton(page)]) {
      const box = (await control.boundingBox())!;
      expect(box.x).toBeGreaterThanOrEqual(panel.x);
      expect(box.x + box.width).toBeLessThanOrEqual(panel.x + panel.width);
      expect(box.y + box.height).toBeLessThan(speaker.y);
    }
    await page.screenshot({ path: testInfo.outputPath('undo-controls-800x600.png') });
    const { violations } = await runAxe(page, '.dialogue-editor');
    expect(
      violations.filter((found) => found.impact === 'serious' || found.impact === 'critical'),
    ).toEqual([]);
  });
});
