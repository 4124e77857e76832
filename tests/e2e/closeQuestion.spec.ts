import { readFileSync } from 'node:fs';
import type { Download, Page } from '@playwright/test';
import { runAxe } from './support/axe.ts';
import { test, expect } from './support/fixtures.ts';
import { button, openNewDialogue, typeLine } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

// In the desktop window the host asks the page before the window closes and hears the answer on
// its message channel; here the tests do both by hand, as the host would.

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

/** What the host's script does on Alt+F4: calls the page's function and takes its answer. */
const closeRequested = (page: Page) =>
  page.evaluate(() => {
    const ask = (window as unknown as Record<string, unknown>).kvxCloseRequested;
    return typeof ask === 'function' && (ask as () => unknown)() === true;
  });

async function report(page: Page, detail: unknown) {
  await page.evaluate(
    (d) => window.dispatchEvent(new CustomEvent('kvx-export', { detail: d })),
    detail,
  );
}
const SAVED = { ok: true, id: 1, fileName: 'dialogue.npd', folder: '/home/ann/Downloads' };
const FAILED = {
  ok: false,
  message: 'Export failed: cannot write to /x/dialogue.npd (the disk is full)',
};

const question = (page: Page) => page.getByRole('alertdialog');
const downloaded = async (download: Promise<Download>) =>
  readFileSync((await (await download).path())!, 'utf8');

test.describe('closing the window', () => {
  test.beforeEach(async ({ page }) => {
    await listenAsHost(page);
  });

  test('with nothing at stake the page lets it close and shows nothing', async ({ page }) => {
    await page.goto('/');
    expect(await closeRequested(page)).toBe(false);
    await button(page, '[ NEW DIALOGUE ]').click();
    expect(await closeRequested(page)).toBe(false);
    await expect(question(page)).toHaveCount(0);
    expect(await postedToHost(page)).toEqual([]);
  });

  test('with an edit it asks once, in a labelled modal question with focus inside', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    expect(await closeRequested(page)).toBe(true);
    await expect(question(page)).toBeVisible();
    await expect(question(page)).toHaveAccessibleName('Close with unexported changes?');
    await expect(question(page).getByRole('button')).toHaveText([
      'Export and close',
      'Close without exporting',
      'Cancel',
    ]);
    await expect(button(page, 'Export and close')).toBeFocused();
    // Tab stays inside the question.
    for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');
    expect(
      await page.evaluate(() => !!document.activeElement?.closest('[role="alertdialog"]')),
    ).toBe(true);
    // A second close while it shows: the same answer, no second question.
    expect(await closeRequested(page)).toBe(true);
    await expect(question(page)).toHaveCount(1);
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: 'test-results/close-question-800x600.png' });
    const { violations } = await runAxe(page);
    expect(violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')).toEqual([]);
    expect(await postedToHost(page)).toEqual([]);
  });

  test('Escape and "Cancel" keep the window and the work; the next close asks again', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    await page.getByLabel('NPC Line').focus();
    expect(await closeRequested(page)).toBe(true);
    await expect(button(page, 'Export and close')).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(question(page)).toHaveCount(0);
    await expect(page.getByLabel('NPC Line')).toBeFocused();
    expect(await closeRequested(page)).toBe(true);
    await expect(button(page, 'Export and close')).toBeFocused();
    await button(page, 'Cancel').click();
    await expect(question(page)).toHaveCount(0);
    expect(await postedToHost(page)).toEqual(['kvx-close-cancelled', 'kvx-close-cancelled']);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Halt!');
  });

  test('"Close without exporting" asks the host to close and exports nothing', async ({ page }) => {
    let downloads = 0;
    page.on('download', () => (downloads += 1));
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    expect(await closeRequested(page)).toBe(true);
    await button(page, 'Close without exporting').click();
    await expect.poll(() => postedToHost(page)).toEqual(['kvx-close-now']);
    expect(downloads).toBe(0);
  });

  test('"Export and close" exports what "[ Export .npd ]" does, and closes once it is written', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await typeLine(page, 'Halt "you" </b>');
    let download = page.waitForEvent('download');
    await button(page, '[ Export .npd ]').click();
    const fromToolbar = await downloaded(download);
    // That export failed: the work is still at stake.
    await report(page, FAILED);
    await button(page, '[ Dismiss ]').click();
    expect(await closeRequested(page)).toBe(true);

    download = page.waitForEvent('download');
    await button(page, 'Export and close').click();
    expect(await downloaded(download)).toBe(fromToolbar);
    await expect(button(page, 'Export and close')).toBeDisabled();
    expect(await postedToHost(page)).toEqual([]);

    // This one failed: the window stays, with the notice.
    await report(page, FAILED);
    await expect(question(page)).toHaveCount(0);
    await expect(page.getByRole('status')).toHaveText(FAILED.message);
    await expect.poll(() => postedToHost(page)).toEqual(['kvx-close-cancelled']);

    expect(await closeRequested(page)).toBe(true);
    download = page.waitForEvent('download');
    await button(page, 'Export and close').click();
    expect(await downloaded(download)).toBe(fromToolbar);
    await report(page, SAVED);
    await expect.poll(() => postedToHost(page)).toEqual(['kvx-close-cancelled', 'kvx-close-now']);
  });

  test('closed while its export is on the way, it waits for the outcome instead of asking', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    let download = page.waitForEvent('download');
    await button(page, '[ Export .npd ]').click();
    await download;
    expect(await closeRequested(page)).toBe(true);
    await expect(question(page)).toHaveCount(0);
    await report(page, FAILED);
    // Not written: now it asks.
    await expect(question(page)).toBeVisible();
    await button(page, 'Cancel').click();

    download = page.waitForEvent('download');
    await button(page, '[ Export .npd ]').click();
    await download;
    expect(await closeRequested(page)).toBe(true);
    await report(page, SAVED);
    await expect.poll(() => postedToHost(page)).toEqual(['kvx-close-cancelled', 'kvx-close-now']);
    await expect(question(page)).toHaveCount(0);
  });

  test('a dialogue back from a fault is at stake; an untouched new one is not', async ({
    page,
  }) => {
    await openNewDialogue(page);
    // The copy is taken after a pause in edits; a reload stands in for the page's fault.
    await page.waitForTimeout(2000);
    await page.reload();
    await expect(button(page, '[ RESUME DIALOGUE ]')).toBeVisible();
    expect(await closeRequested(page)).toBe(false);

    await button(page, '[ RESUME DIALOGUE ]').click();
    await typeLine(page, 'Halt!');
    await page.waitForTimeout(2000);
    await page.reload();
    await expect(button(page, '[ RESUME DIALOGUE ]')).toBeVisible();
    // Asked on the front page, before the writer resumed: the question shows there.
    expect(await closeRequested(page)).toBe(true);
    await expect(question(page)).toBeVisible();
  });

  test.describe('while the page still reads its dialogue back after a fault', () => {
    /** Holds the page's reading of its copy (it unpacks through DecompressionStream) until opened. */
    async function holdRecovery(page: Page) {
      await page.addInitScript(() => {
        const Real = DecompressionStream;
        let open = () => {};
        const gate = new Promise<void>((resolve) => (open = resolve));
        class Held {
          readonly readable: ReadableStream<Uint8Array>;
          readonly writable: WritableStream<BufferSource>;
          constructor(format: CompressionFormat) {
            const real = new Real(format);
            const writer = real.writable.getWriter();
            this.readable = real.readable;
            this.writable = new WritableStream<BufferSource>({
              write: async (chunk) => {
                await gate;
                await writer.write(chunk);
              },
              close: async () => {
                await gate;
                await writer.close();
              },
            });
          }
        }
        Object.assign(window, { DecompressionStream: Held, openRecovery: () => open() });
      });
    }
    const openRecovery = (page: Page) =>
      page.evaluate(() => (window as unknown as { openRecovery: () => void }).openRecovery());

    async function faultWhileHeld(page: Page) {
      await page.waitForTimeout(2000); // the copy is taken after a pause in edits
      await holdRecovery(page);
      await page.reload();
      await page.waitForFunction(() => 'kvxCloseRequested' in window);
    }

    test('it holds the window, then asks when the dialogue held work', async ({ page }) => {
      await openNewDialogue(page);
      await typeLine(page, 'Halt!');
      await faultWhileHeld(page);
      expect(await closeRequested(page)).toBe(true);
      await expect(question(page)).toHaveCount(0);
      await openRecovery(page);
      await expect(question(page)).toBeVisible();
      expect(await postedToHost(page)).toEqual([]);
    });

    test('it holds the window, then lets it close when nothing was at stake', async ({ page }) => {
      await openNewDialogue(page);
      await faultWhileHeld(page);
      expect(await closeRequested(page)).toBe(true);
      expect(await postedToHost(page)).toEqual([]);
      await openRecovery(page);
      await expect.poll(() => postedToHost(page)).toEqual(['kvx-close-now']);
      await expect(question(page)).toHaveCount(0);
    });
  });

  test('an export the host reports written leaves nothing at stake until the next edit', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await typeLine(page, 'Halt!');
    const download = page.waitForEvent('download');
    await button(page, '[ Export .npd ]').click();
    await download;
    await report(page, SAVED);
    expect(await closeRequested(page)).toBe(false);
    await typeLine(page, 'Halt! Who goes there?');
    expect(await closeRequested(page)).toBe(true);
  });
});
