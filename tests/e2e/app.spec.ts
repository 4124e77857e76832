import type { Page } from '@playwright/test';
import { installCommitProbe, takeCommits } from './support/commitProbe.ts';
import { test, expect } from './support/fixtures.ts';
import {
  button,
  editorTitle,
  expectFrontPage,
  flowBox,
  openNewDialogue,
  sidebarValue,
  typeLine,
} from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

const footerClock = (page: Page) => page.locator('.footer-content span').nth(2);

/** Stops the page's clock at the given local time; it then moves only by `clock.runFor`. */
async function stopClockAt(page: Page, ...time: [number, number, number, number, number, number]) {
  const at = new Date(...time);
  // Far enough behind that a slow start has not run past it (pausing in the past is refused).
  await page.clock.install({ time: at.getTime() - 60_000 });
  await page.clock.pauseAt(at);
}

test.describe('frame', () => {
  test('starts on the front page, without toolbar or sidebar', async ({ page }) => {
    await page.goto('/');
    await expectFrontPage(page);
    await expect(page.locator('.error-message')).toHaveCount(0);
  });

  test('stands around every view in the same order', async ({ page }) => {
    await page.goto('/');
    const structure = () =>
      page.evaluate(() => {
        const container = document.querySelector('#root > .app-container');
        const describe = (element: Element | null | undefined) =>
          element ? `${element.tagName.toLowerCase()}.${element.className}` : 'missing';
        const wrapper = container?.children[1];
        return {
          container: Array.from(container?.children ?? [], describe),
          wrapper: Array.from(wrapper?.children ?? [], describe),
          header: describe(document.querySelector('.app-header > .header-content')),
          footer: describe(document.querySelector('.app-footer > .footer-content')),
        };
      });
    const frame = {
      container: ['div.scanline-effect', 'div.main-wrapper', 'footer.app-footer'],
      wrapper: ['header.app-header', 'main.app-main'],
      header: 'div.header-content',
      footer: 'div.footer-content',
    };
    expect(await structure()).toEqual(frame);
    await button(page, '[ NEW DIALOGUE ]').click();
    expect(await structure()).toEqual(frame);
    await expect(page.locator('.app-main > *')).toHaveCount(2);
    await expect(page.locator('.app-main > .main-content > *')).toHaveCount(3);
    await expect(page.locator('.app-main > aside.sidebar')).toBeVisible();
    await expect(page.locator('.app-header > .toolbar')).toBeVisible();
  });

  test('shows the title block', async ({ page }) => {
    await page.goto('/');
    await expect(page.locator('.header-content .title h1.font-special-elite')).toHaveText(
      'Cinderwake Dialogue Creator',
    );
    await expect(page.locator('.header-content .title h2')).toHaveText('[ Novaro Edition v2.1.0 ]');
    await expect(page.locator('.header-content > .header-deco.left')).toHaveCount(1);
    await expect(page.locator('.header-content > .header-deco.right')).toHaveCount(1);
  });
});

test.describe('footer clock', () => {
  test('shows local time with two digits each and ticks every second', async ({ page }) => {
    await stopClockAt(page, 2077, 9, 23, 9, 5, 3);
    await page.goto('/');
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 09:05:03');
    await page.clock.runFor(1000);
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 09:05:04');
  });

  test('turns over to 00:00:00 at midnight', async ({ page }) => {
    await stopClockAt(page, 2077, 9, 23, 23, 59, 59);
    await page.goto('/');
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 23:59:59');
    await page.clock.runFor(1000);
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 00:00:00');
  });

  test('keeps counting in the test views', async ({ page }) => {
    await stopClockAt(page, 2077, 9, 23, 12, 0, 0);
    await openNewDialogue(page);
    await button(page, '[ Test Dialogue ]').click();
    await page.clock.runFor(2000);
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 12:00:02');
    await button(page, 'Start Test').click();
    await page.clock.runFor(3000);
    await expect(footerClock(page)).toHaveText('SYSTEM TIME: 12:00:05');
  });

  test('a tick redraws the footer alone', async ({ page }) => {
    await installCommitProbe(page);
    await stopClockAt(page, 2077, 9, 23, 12, 0, 0);
    await openNewDialogue(page);
    await typeLine(page, 'A line the editor holds');
    await takeCommits(page);

    for (const second of [1, 2, 3]) {
      await page.clock.runFor(1000);
      await expect(footerClock(page)).toHaveText(`SYSTEM TIME: 12:00:0${second}`);
    }
    const ticks = await takeCommits(page);
    expect(ticks.length).toBeGreaterThanOrEqual(3);
    for (const commit of ticks) {
      expect(commit.elsewhere).toEqual([]);
      expect(commit.insideFooter).toBeGreaterThan(0);
    }

    // The probe does see redraws outside the footer: a state change of the page is one.
    await button(page, '[ Test Dialogue ]').click();
    const switched = await takeCommits(page);
    expect(switched.flatMap((commit) => commit.elsewhere)).not.toEqual([]);
  });
});

test.describe('toolbar in every view that has it', () => {
  /** Brings a document with an edited root line into `view`. */
  async function reach(page: Page, view: 'editor' | 'test_setup' | 'player_view') {
    await openNewDialogue(page);
    await typeLine(page, 'Edited before leaving');
    if (view === 'editor') return;
    await button(page, '[ Test Dialogue ]').click();
    await expect(page.getByText('Dialogue Test Setup')).toBeVisible();
    if (view === 'test_setup') return;
    await button(page, 'Start Test').click();
    await expect(page.locator('.player-view-npc-line .line')).toHaveText('Edited before leaving');
  }

  for (const view of ['editor', 'test_setup', 'player_view'] as const) {
    test(`${view}: "[ New ]" opens a fresh default document at its root`, async ({ page }) => {
      await reach(page, view);
      await button(page, '[ New ]').click();
      await expect(editorTitle(page)).toHaveText('Node: root');
      await expect(page.getByLabel('NPC Line')).toHaveValue('A new story begins...');
      await expect(button(page, 'Back')).toHaveCount(0);
      await expect(sidebarValue(page, 'Nodes')).toHaveText('1');
    });

    test(`${view}: "[ Main Menu ]" shows the front page`, async ({ page }) => {
      await reach(page, view);
      await button(page, '[ Main Menu ]').click();
      await expectFrontPage(page);
    });

    test(`${view}: "[ Test Dialogue ]" opens the setup`, async ({ page }) => {
      await reach(page, view);
      await button(page, '[ Test Dialogue ]').click();
      await expect(page.getByRole('heading', { name: 'Dialogue Test Setup' })).toBeVisible();
      await expect(page.getByRole('option', { selected: true })).toContainText(
        'Edited before leaving',
      );
      await expect(page.locator('.sidebar')).toHaveCount(0);
    });
  }
});

test('the flow chart appends the clicked node to the path, the current one again too', async ({
  page,
}) => {
  await openNewDialogue(page);
  await button(page, 'Add Response').click();
  const target = (await page.getByRole('button', { name: /^JUMP TO: / }).textContent()) ?? '';
  const targetId = target.replace('JUMP TO: ', '');

  await flowBox(page, targetId).click();
  await expect(editorTitle(page)).toHaveText(`Node: ${targetId}`);
  await flowBox(page, targetId).click();
  await button(page, 'Back').click();
  await expect(editorTitle(page)).toHaveText(`Node: ${targetId}`);
  await button(page, 'Back').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
  await expect(button(page, 'Back')).toHaveCount(0);
});

test.describe('keyboard', () => {
  /** Presses Tab until `caption` has focus; fails when it is never reached. */
  async function tabTo(page: Page, caption: string) {
    const target = button(page, caption);
    for (let presses = 0; presses < 30; presses++) {
      await page.keyboard.press('Tab');
      if (await target.evaluate((element) => element === document.activeElement)) return target;
    }
    throw new Error(`"${caption}" is not reachable with Tab`);
  }

  async function expectFocusRing(page: Page) {
    // Polled: buttons that ease every property ease their ring in as well.
    const ring = () =>
      page.evaluate(() => {
        const element = document.activeElement as HTMLElement;
        const style = getComputedStyle(element);
        return {
          matches: element.matches(':focus-visible'),
          style: style.outlineStyle,
          width: style.outlineWidth,
          color: style.outlineColor,
        };
      });
    await expect.poll(ring).toEqual({
      matches: true,
      style: 'solid',
      width: '2px',
      color: 'rgb(43, 255, 139)',
    });
  }

  test('the menu, the information pages and their back buttons work by keyboard', async ({
    page,
  }) => {
    await page.goto('/');
    for (const [entry, title] of [
      ['[ NEWS & UPDATES ]', 'News & Updates'],
      ['[ CHANGELOG ]', 'Version Changelog'],
      ['[ DOWNLOADS ]', 'Downloads'],
    ] as const) {
      await tabTo(page, entry);
      await expectFocusRing(page);
      await page.keyboard.press('Enter');
      await expect(page.getByRole('heading', { name: title, level: 3 })).toBeVisible();
      await tabTo(page, 'Main Menu');
      await expectFocusRing(page);
      await page.keyboard.press('Enter');
      await expectFrontPage(page);
    }
    await tabTo(page, '[ NEW DIALOGUE ]');
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: root');
  });

  test('a whole test run works by keyboard, toolbar included', async ({ page }) => {
    await openNewDialogue(page);
    await page.locator('body').focus();
    for (const caption of ['[ Main Menu ]', '[ New ]', '[ Load .npd ]', '[ Export .npd ]']) {
      await tabTo(page, caption);
      await expectFocusRing(page);
    }
    await tabTo(page, '[ Test Dialogue ]');
    await page.keyboard.press('Space');
    await expect(page.getByRole('heading', { name: 'Dialogue Test Setup' })).toBeVisible();

    // The new view takes the focus on the filter of its list of start nodes.
    // A text field shows its focus by its glowing border (checked with the other fields).
    await expect(page.getByRole('combobox', { name: 'Filter starting nodes' })).toBeFocused();
    await tabTo(page, 'Start Test');
    await expectFocusRing(page);
    await page.keyboard.press('Enter');
    await expect(page.getByText('-- End of Conversation --')).toBeVisible();

    await tabTo(page, 'Exit Test Mode');
    await expectFocusRing(page);
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText('Node: root');
  });
});

test.describe('stats sidebar', () => {
  test('shows speaker, location and node count, read afresh on every change', async ({ page }) => {
    await openNewDialogue(page);
    const sidebar = page.locator('aside.sidebar');
    await expect(sidebar.locator('> h3').first()).toHaveText('STATS');
    await expect(sidebar.locator('.stats-grid > span')).toHaveText([
      'NPC Name',
      'Narrator',
      'Location',
      'N/A',
      'Nodes',
      '1',
    ]);
    await button(page, 'Add Response').click();
    await expect(sidebarValue(page, 'Nodes')).toHaveText('2');
  });

  test('the employee of the month stands in as "Cheerling" without network', async ({ page }) => {
    await openNewDialogue(page);
    const content = page.locator('.sidebar .eotm-content');
    await expect(content.locator('h3')).toHaveText('Employee of the Month');
    await expect(content.locator('p')).toHaveText([
      'CHEERLING',
      'For always demonstrating a positive attitude!',
    ]);
    const picture = content.locator('img');
    await expect(picture).toHaveAttribute('alt', 'Cheerling');
    await expect(picture).toHaveAttribute('src', /^https:\/\//);
    await expect
      .poll(() => picture.evaluate((image: HTMLImageElement) => image.complete))
      .toBe(true);
    expect(await picture.evaluate((image: HTMLImageElement) => image.naturalWidth)).toBe(0);
    const box = await picture.boundingBox();
    expect([box?.width, box?.height]).toEqual([128, 128]);
  });
});
