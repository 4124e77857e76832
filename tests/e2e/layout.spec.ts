import type { Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { findLayoutFaults } from './support/layoutFaults.ts';
import { button, editorTitle, flowBox, openNewDialogue } from './support/views.ts';
import { addResponses, LONG_ID, loadThreeResponses, VIEWS } from './support/viewTour.ts';

// Without network the page falls back to the system's fonts. Chromium's fallback is about as
// wide as the web fonts; WebKitGTK falls back to DejaVu, which is a good deal wider.
const FONTS = [
  { name: "Chromium's fallback fonts", css: '' },
  {
    name: 'the DejaVu fonts WebKitGTK falls back to',
    css: ':root { --font-sans-serif: "DejaVu Sans"; --font-special-elite: "DejaVu Serif"; }',
  },
];

async function useFonts(page: Page, css: string): Promise<void> {
  if (css === '') return;
  await page.addInitScript((rules) => {
    document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = rules;
      document.head.append(style);
    });
  }, css);
}

function layoutFaults(page: Page): Promise<string[]> {
  return page.evaluate(findLayoutFaults);
}

for (const fonts of FONTS) {
  test(`at 800 x 600 in ${fonts.name} no field is squeezed and nothing is cut or scrolls sideways`, async ({
    page,
  }) => {
    test.slow();
    await useFonts(page, fonts.css);
    const found: Record<string, string[]> = {};
    for (const view of VIEWS) {
      await view.open(page);
      const faults = await layoutFaults(page);
      if (faults.length > 0) found[view.name] = faults;
    }
    expect(found).toEqual({});
  });
}

/** Where the parts of the first response card and the node heading stand. */
async function editorRows(page: Page) {
  const card = page.locator('.option-card').first();
  const box = async (locator: ReturnType<Page['locator']>) => (await locator.boundingBox())!;
  const field = await box(card.getByPlaceholder('Player Text'));
  const jump = await box(card.getByRole('button', { name: /^JUMP TO: / }));
  const intCheck = await box(card.getByPlaceholder('Int Check'));
  const reaction = await box(card.getByPlaceholder('Reaction'));
  return {
    jumpUnderField: jump.y >= field.y + field.height,
    fieldsStacked: reaction.y >= intCheck.y + intCheck.height,
  };
}

const SIZES = [
  { width: 800, height: 600, wrapped: true },
  { width: 1600, height: 1000, wrapped: false },
];

for (const size of SIZES) {
  test.describe(`at ${size.width} x ${size.height}`, () => {
    test.use({ viewport: { width: size.width, height: size.height } });

    test(`response rows and a long node heading ${size.wrapped ? 'wrap' : 'stay on one line'}`, async ({
      page,
    }) => {
      test.slow();
      await openNewDialogue(page);
      await addResponses(page, 3);
      expect(await editorRows(page)).toEqual({
        jumpUnderField: size.wrapped,
        fieldsStacked: size.wrapped,
      });

      await loadThreeResponses(page);
      const heading = editorTitle(page);
      const oneLine = (await heading.boundingBox())!.height;
      await button(page, `JUMP TO: ${LONG_ID}`).click();
      await expect(heading).toHaveText(`Node: ${LONG_ID}`);
      expect((await heading.boundingBox())!.height > oneLine).toBe(size.wrapped);
    });
  });
}

/** How many lines each entry of the main menu takes, and its width. */
function menuEntries(page: Page) {
  return page.locator('.main-menu .menu-button').evaluateAll((entries) =>
    entries.map((entry) => {
      const range = document.createRange();
      range.selectNodeContents(entry);
      const lineTops = new Set(Array.from(range.getClientRects(), (rect) => Math.round(rect.top)));
      return { lines: lineTops.size, width: Math.round(entry.getBoundingClientRect().width) };
    }),
  );
}

const scrollCue = (page: Page) => page.locator('.page-container > .scroll-cue');

for (const fonts of FONTS) {
  test(`at 800 x 600 in ${fonts.name} the front page shows every entry on one line, with a cue while more lies below`, async ({
    page,
  }) => {
    test.slow();
    await useFonts(page, fonts.css);
    for (const view of VIEWS.slice(0, 2)) {
      await view.open(page);
      const entries = await menuEntries(page);
      expect(entries.map((entry) => entry.lines)).toEqual([1, 1, 1, 1, 1]);
      expect(new Set(entries.map((entry) => entry.width)).size).toBe(1);
      expect(entries[0]!.width).toBeGreaterThanOrEqual(300);

      // The note at the foot of the page lies below the fold at this size.
      const container = page.locator('.page-container');
      await expect(scrollCue(page)).toHaveCount(1);
      const cue = await scrollCue(page).evaluate((element) => ({
        bottom: element.getBoundingClientRect().bottom,
        drawn: parseFloat(getComputedStyle(element, '::after').height),
      }));
      const frame = (await container.boundingBox())!;
      expect(cue.drawn).toBeGreaterThan(0);
      expect(Math.abs(cue.bottom - (frame.y + frame.height))).toBeLessThan(2);

      for (const item of [
        ...(await page.locator('.main-menu .menu-button').all()),
        page.locator('.error-message'),
        page.locator('.page-footer-note p').last(),
      ]) {
        if ((await item.count()) === 0) continue;
        await item.scrollIntoViewIfNeeded();
        await expect(item).toBeInViewport({ ratio: 1 });
      }
      await expect(scrollCue(page)).toHaveCount(0);
    }
  });
}

test.describe('at 1600 x 1000', () => {
  test.use({ viewport: { width: 1600, height: 1000 } });

  test('the whole front page shows without a scroll cue', async ({ page }) => {
    await page.goto('/');
    await expect(page.locator('.page-footer-note p').last()).toBeInViewport({ ratio: 1 });
    await expect(scrollCue(page)).toHaveCount(0);
    expect(await menuEntries(page)).toEqual(Array(5).fill({ lines: 1, width: 300 }));
  });
});

test('every move along the path shows the new node from the top of the panel', async ({ page }) => {
  test.slow();
  await loadThreeResponses(page);
  const panel = page.locator('.panel').filter({ has: page.locator('.dialogue-editor') });
  // Clicked without scrolling anything into view first, as a mouse click at that spot does.
  const moves = [
    { name: 'a chart click', control: flowBox(page, 'root'), lands: 'root' },
    { name: 'back', control: button(page, 'Back'), lands: 'root' },
    {
      name: 'a jump',
      control: page.getByRole('button', { name: 'JUMP TO: papers' }).last(),
      lands: 'papers',
    },
  ];
  for (const move of moves) {
    await panel.evaluate((element) => element.scrollTo({ top: element.scrollHeight }));
    expect(await panel.evaluate((element) => element.scrollTop), move.name).toBeGreaterThan(0);
    await move.control.dispatchEvent('click');
    await expect(editorTitle(page)).toHaveText(`Node: ${move.lands}`);
    await expect.poll(() => panel.evaluate((element) => element.scrollTop), move.name).toBe(0);
    await expect(editorTitle(page)).toBeInViewport({ ratio: 1 });
  }
});
