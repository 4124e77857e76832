import type { Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { button, editorTitle, openNewDialogue, typeLine } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

// In the desktop window the host reports each export's outcome with this event; a plain browser
// never does, so here the tests send it by hand, as the host would.
async function report(page: Page, detail: unknown) {
  await page.evaluate(
    (d) => window.dispatchEvent(new CustomEvent('kvx-export', { detail: d })),
    detail,
  );
}

const SAVED = {
  ok: true,
  id: 4,
  fileName: 'dialogue (1).npd',
  folder: '/home/ann/Saved dialogues',
};
const SAVED_TEXT = 'Saved dialogue (1).npd in /home/ann/Saved dialogues';
const FAILED = {
  ok: false,
  message: 'Export failed: cannot create /media/ro/dialogue.npd: Read-only file system',
};

const notice = (page: Page) => page.locator('.export-notice');
const status = (page: Page) => page.getByRole('status');

/** Stands in for the host's message channel and records what the page posts on it. */
async function listenAsHost(page: Page) {
  await page.addInitScript(() => {
    const posted: unknown[] = [];
    Object.assign(window, {
      posted,
      webkit: {
        messageHandlers: { kvxOpenFolder: { postMessage: (m: unknown) => posted.push(m) } },
      },
    });
  });
}
const postedToHost = (page: Page) =>
  page.evaluate(() => (window as unknown as { posted: unknown[] }).posted);

test.describe('export notice', () => {
  // The page's time moves only by `clock.runFor`: a slow machine never ends a notice early.
  test.beforeEach(async ({ page }) => {
    const start = new Date(2077, 4, 1, 12, 0, 0).getTime();
    await page.clock.install({ time: start });
    // Far enough ahead that a slow start has not run past it (pausing in the past is refused).
    await page.clock.pauseAt(start + 60_000);
  });

  test('a plain browser shows none: the page stays as it was', async ({ page }) => {
    await openNewDialogue(page);
    const download = page.waitForEvent('download');
    await button(page, '[ Export .npd ]').click();
    await download;
    await expect(status(page)).toHaveCount(0);
    await expect(notice(page)).toHaveCount(0);
  });

  test('names the saved file and its folder, then goes by itself after 8 s', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    const before = await page.locator('.main-wrapper').innerHTML();

    await report(page, SAVED);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await expect(notice(page).locator('.export-notice-file')).toHaveText('dialogue (1).npd');
    await expect(button(page, '[ Open Folder ]')).toBeVisible();
    await expect(button(page, '[ Dismiss ]')).toBeVisible();

    await page.clock.runFor(7900);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await page.clock.runFor(200);
    await expect(status(page)).toHaveText('');
    await expect(page.getByRole('button', { name: /Open Folder|Dismiss/ })).toHaveCount(0);
    // The document and the editor are untouched throughout.
    expect(await page.locator('.main-wrapper').innerHTML()).toBe(before);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Halt!');
  });

  test('a new outcome replaces the one shown and gets its own full time', async ({ page }) => {
    await openNewDialogue(page);
    await report(page, { ok: true, id: 1, fileName: 'dialogue.npd', folder: '/d' });
    await expect(status(page)).toHaveText('Saved dialogue.npd in /d');
    await page.clock.runFor(6000);
    await report(page, SAVED);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await page.clock.runFor(6000);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await page.clock.runFor(2100);
    await expect(status(page)).toHaveText('');
  });

  test('stays while pointed at or focused, so it can be reached', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);

    await report(page, SAVED);
    await notice(page).hover();
    await page.clock.runFor(20_000);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await page.mouse.move(5, 5);
    await page.clock.runFor(8100);
    await expect(status(page)).toHaveText('');

    await report(page, SAVED);
    await button(page, '[ Open Folder ]').focus();
    await page.clock.runFor(20_000);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await page.getByLabel('NPC Line').focus();
    await page.clock.runFor(8100);
    await expect(status(page)).toHaveText('');
  });

  test('"[ Open Folder ]" asks the host by the notice id alone and closes it', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);
    await report(page, SAVED);
    await button(page, '[ Open Folder ]').click();
    expect(await postedToHost(page)).toEqual([4]);
    await expect(status(page)).toHaveText('');
    await expect(button(page, '[ Open Folder ]')).toHaveCount(0);
  });

  test('"[ Dismiss ]" closes it, and the next one starts its time afresh', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);
    await report(page, SAVED);
    await button(page, '[ Dismiss ]').click();
    await expect(status(page)).toHaveText('');
    expect(await postedToHost(page)).toEqual([]);

    // The dismissed notice had focus and the pointer: neither may hold the next one. The pointer
    // moves off where the notice stood (one resting over the new notice rightly holds it).
    await page.mouse.move(1, 1);
    await report(page, SAVED);
    await page.clock.runFor(8100);
    await expect(status(page)).toHaveText('');
  });

  test('without a host to ask, it offers no "[ Open Folder ]"', async ({ page }) => {
    await openNewDialogue(page);
    await report(page, SAVED);
    await expect(status(page)).toHaveText(SAVED_TEXT);
    await expect(button(page, '[ Open Folder ]')).toHaveCount(0);
    await expect(button(page, '[ Dismiss ]')).toBeVisible();
  });

  test('a failed save shows its error in the error colour until dismissed', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);
    await typeLine(page, 'Keep me');
    await report(page, FAILED);
    await expect(status(page)).toHaveText(FAILED.message);
    await expect(status(page)).toHaveCSS('color', 'rgb(244, 67, 54)');
    await expect(notice(page)).toHaveCSS('border-top-color', 'rgb(244, 67, 54)');
    await expect(button(page, '[ Open Folder ]')).toHaveCount(0);

    await page.clock.runFor(60_000);
    await expect(status(page)).toHaveText(FAILED.message);
    await button(page, '[ Dismiss ]').click();
    await expect(status(page)).toHaveText('');
    await expect(page.getByLabel('NPC Line')).toHaveValue('Keep me');
    await expect(editorTitle(page)).toHaveText('Node: root');
  });

  test('texts from the host are shown as text, never as markup', async ({ page }) => {
    await openNewDialogue(page);
    const name = '<img src=x onerror=alert(1)>.npd';
    await report(page, { ok: true, id: 1, fileName: name, folder: '<b>dir</b>' });
    await expect(status(page)).toHaveText(`Saved ${name} in <b>dir</b>`);
    await expect(notice(page).locator('img, b')).toHaveCount(0);
  });

  test('an event that is no outcome shows nothing', async ({ page }) => {
    await openNewDialogue(page);
    await report(page, { ok: true, fileName: 'dialogue.npd' });
    await report(page, 'dialogue.npd');
    await expect(notice(page)).toHaveCount(0);
  });

  test('sits inside the window in the theme, below the frame of the views', async ({ page }) => {
    await listenAsHost(page);
    await openNewDialogue(page);
    await report(page, SAVED);
    const box = (await notice(page).boundingBox())!;
    const frame = (await page.locator('.main-wrapper').boundingBox())!;
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(800);
    expect(box.y).toBeGreaterThanOrEqual(frame.y + frame.height);
    expect(box.y + box.height).toBeLessThanOrEqual(600);
    await expect(notice(page)).toHaveCSS('background-color', 'rgb(21, 20, 16)');
    await expect(notice(page)).toHaveCSS('border-top-color', 'rgb(111, 101, 79)');
    await expect(notice(page)).toHaveCSS('color', 'rgb(255, 200, 87)');
    await expect(button(page, '[ Open Folder ]')).toHaveClass('toolbar-button');
  });
});
