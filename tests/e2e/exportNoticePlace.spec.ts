import type { Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { VIEWS } from './support/viewTour.ts';

// While the notice after an export shows, it stands over no control, in any view and size.

const SMALL = { width: 800, height: 600 };
const LARGE = { width: 1600, height: 1000 };

const SAVED = {
  ok: true,
  id: 4,
  fileName: 'dialogue (1).npd',
  folder: '/home/ann/Saved dialogues',
};
const LONG_FAILURE = {
  ok: false,
  message:
    'Export failed: cannot create the download folder ' +
    '/home/ann/Documents/Writing/Cinderwake/Ashgate checkpoint/second draft/Saved dialogues: ' +
    'Not a directory',
};

/** The host's channel for "[ Open Folder ]", so the notice shows both its buttons. */
async function actAsHost(page: Page) {
  await page.addInitScript(() => {
    Object.assign(window, {
      webkit: { messageHandlers: { kvxOpenFolder: { postMessage: () => undefined } } },
    });
  });
}

interface Covered {
  notice: { x: number; y: number; width: number; height: number } | null;
  controls: number;
  under: string[];
}

/**
 * The notice's box and every visible control whose visible part (clipped by the areas that
 * scroll or clip it) overlaps that box. Controls inside the notice are its own.
 */
function controlsUnderNotice(): Covered {
  const notice = document.querySelector('.export-notice:not(.empty)');
  if (notice === null) return { notice: null, controls: 0, under: [] };
  const box = notice.getBoundingClientRect();
  const interactive = [
    'a[href]',
    'button',
    'input',
    'select',
    'textarea',
    'summary',
    '[contenteditable="true"]',
    '[tabindex]:not([tabindex="-1"])',
    ...[
      'button',
      'link',
      'option',
      'listbox',
      'checkbox',
      'radio',
      'tab',
      'menuitem',
      'slider',
    ].map((role) => `[role="${role}"]`),
  ].join(', ');
  const visiblePart = (element: Element) => {
    let { left, top, right, bottom } = element.getBoundingClientRect();
    right = Math.min(right, window.innerWidth);
    bottom = Math.min(bottom, window.innerHeight);
    left = Math.max(left, 0);
    top = Math.max(top, 0);
    for (let clip = element.parentElement; clip !== null; clip = clip.parentElement) {
      const style = getComputedStyle(clip);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const area = clip.getBoundingClientRect();
      left = Math.max(left, area.left);
      top = Math.max(top, area.top);
      right = Math.min(right, area.right);
      bottom = Math.min(bottom, area.bottom);
    }
    return { left, top, right, bottom };
  };
  let controls = 0;
  const under: string[] = [];
  for (const element of document.querySelectorAll(interactive)) {
    if (notice.contains(element)) continue;
    if (!element.checkVisibility({ visibilityProperty: true, opacityProperty: true })) continue;
    const part = visiblePart(element);
    if (part.right - part.left < 1 || part.bottom - part.top < 1) continue;
    controls += 1;
    const overlaps =
      part.left < box.right - 0.5 &&
      part.right > box.left + 0.5 &&
      part.top < box.bottom - 0.5 &&
      part.bottom > box.top + 0.5;
    if (overlaps) {
      const name = element.getAttribute('aria-label') ?? element.textContent ?? '';
      under.push(`${element.tagName.toLowerCase()} "${name.trim().slice(0, 40)}"`);
    }
  }
  return { notice: { x: box.x, y: box.y, width: box.width, height: box.height }, controls, under };
}

// A long error takes the most room where the window is smallest.
const CASES = [
  { size: SMALL, outcomeName: 'saved', outcome: SAVED },
  { size: SMALL, outcomeName: 'failed with a long folder', outcome: LONG_FAILURE },
  { size: LARGE, outcomeName: 'saved', outcome: SAVED },
];

for (const { size, outcomeName, outcome } of CASES) {
  test.describe(`the ${outcomeName} notice at ${size.width} x ${size.height}`, () => {
    test.use({ viewport: size });

    for (const view of VIEWS) {
      test(`covers no control: ${view.name}`, async ({ page }) => {
        await actAsHost(page);
        await view.open(page);
        // From here on the page's time stands still: the notice cannot go while it is measured.
        await page.clock.install();
        await page.clock.pauseAt(Date.now() + 60_000);
        const frame = () => page.locator('.main-wrapper').boundingBox();
        const frameBefore = await frame();
        await page.evaluate(
          (detail) => window.dispatchEvent(new CustomEvent('kvx-export', { detail })),
          outcome,
        );
        await expect(page.locator('.export-notice:not(.empty) button').last()).toBeVisible();

        const covered = await page.evaluate(controlsUnderNotice);
        expect(covered.under).toEqual([]);
        // The check saw the notice whole in the window, and controls around it.
        const { notice } = covered;
        expect(notice).not.toBeNull();
        expect(notice!.x).toBeGreaterThanOrEqual(0);
        expect(notice!.y).toBeGreaterThanOrEqual(0);
        expect(notice!.x + notice!.width).toBeLessThanOrEqual(size.width);
        expect(notice!.y + notice!.height).toBeLessThanOrEqual(size.height);
        expect(covered.controls).toBeGreaterThan(0);
        // A saved file's note fits below the views: they keep their size (a long error may
        // take room from them instead).
        if (outcome.ok) expect(await frame()).toEqual(frameBefore);
      });
    }
  });
}
