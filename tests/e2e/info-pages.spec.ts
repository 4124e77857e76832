import type { Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { button, expectFrontPage } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

async function openPage(page: Page, entry: string, title: string) {
  await page.goto('/');
  await button(page, entry).click();
  const header = page.locator('.page-container > .page-header');
  await expect(header.locator('h3.font-special-elite')).toHaveText(title);
  await expect(header.locator('button.back-button')).toHaveText('Main Menu');
  await expect(header.locator('button.back-button svg')).toHaveCount(1);
  return page.locator('.page-container > .page-content');
}

const PAGES = [
  ['[ NEWS & UPDATES ]', 'News & Updates'],
  ['[ CHANGELOG ]', 'Version Changelog'],
  ['[ DOWNLOADS ]', 'Downloads'],
] as const;

for (const [entry, title] of PAGES) {
  test(`"${title}" has no toolbar or sidebar, and its back button returns to the menu`, async ({
    page,
  }) => {
    await openPage(page, entry, title);
    await expect(page.locator('.toolbar')).toHaveCount(0);
    await expect(page.locator('.sidebar')).toHaveCount(0);
    await button(page, 'Main Menu').click();
    await expectFrontPage(page);
  });
}

test('the news show three articles with their exact texts', async ({ page }) => {
  const content = await openPage(page, '[ NEWS & UPDATES ]', 'News & Updates');
  const articles = content.locator('article.news-article');
  await expect(articles.locator('h4.font-special-elite')).toHaveText([
    'KVX Novaro Project Launched!',
    'Gemini AI Integration',
    '.npd File Support Confirmed',
  ]);
  await expect(articles.locator('p.article-meta')).toHaveText([
    'POSTED: 10.23.2077',
    'POSTED: 10.20.2077',
    'POSTED: 10.15.2077',
  ]);
  await expect(articles.locator('p.article-body')).toHaveText([
    'Welcome, wanderers, to the new and improved Cinderwake Dialogue Creator! After almost two decades, the original PHP and MySQL project has been lovingly recreated from the ground up using modern web technologies. This "Novaro" version brings the classic tool to a new generation of storytellers with a slick, retro-futuristic interface inspired by Termak\'s finest terminals.',
    "We've partnered with the brightest minds of the old world to integrate a powerful new feature: AI-powered dialogue suggestions! By harnessing the power of Google's Gemini model, you can now get context-aware line suggestions for your characters with the click of a button. Writing compelling, authentic dialogue has never been easier. Just don't ask it for the launch codes.",
    "For all you veteran users, we're happy to announce full support for importing your legacy '.npd' dialogue files. Our new parser will read your old work and make it available for editing in the new system. We believe in preserving history, even if it's digital. Your stories from the wasteland are safe with us.",
  ]);
});

test('the changelog lists the releases newest first with their notes', async ({ page }) => {
  const content = await openPage(page, '[ CHANGELOG ]', 'Version Changelog');
  const entries = content.locator('div.changelog-entry');
  await expect(entries.locator('h4.font-special-elite')).toHaveText([
    'Version 2.1.0',
    'Version 2.0.5',
    'Version 2.0.0',
  ]);
  await expect(entries.locator('p.article-meta')).toHaveText([
    'RELEASED: 10.24.2077',
    'RELEASED: 10.23.2077',
    'RELEASED: 10.20.2077',
  ]);
  const notes = (index: number) => entries.nth(index).locator('ul.changelog-notes > li');
  await expect(notes(0)).toHaveText([
    "REWORKED: Entire application UI to a new, unified 'Cinderwake UI' theme.",
    'ADDED: Front Page view to act as main menu and application entry point.',
    'INTEGRATED: News, Changelog, and Downloads pages into the main app flow.',
    "ADDED: 'Main Menu' button to editor toolbar for easy navigation.",
    'IMPROVED: Overall application flow and state management for a more cohesive experience.',
  ]);
  await expect(notes(1)).toHaveText([
    'Initial project setup using a modern dark theme.',
    'Scaffolded out Front Page, News, Changelog, and Downloads components.',
  ]);
  await expect(notes(2)).toHaveText([
    'INITIAL RELEASE of the KVX Novaro project.',
    'ADDED: React-based frontend with Atompunk/Cinderwake aesthetic.',
    'ADDED: Core dialogue tree editor functionality.',
    'ADDED: Google Gemini AI integration for dialogue suggestions.',
    "ADDED: '.npd' file import and parsing.",
  ]);
});

test('the downloads list four files; pressing a name changes nothing', async ({ page }) => {
  const content = await openPage(page, '[ DOWNLOADS ]', 'Downloads');
  await expect(content.locator('> p.page-intro')).toHaveText(
    'The following files are available for authorized Termak Industries personnel.',
  );
  const table = content.locator('> div.downloads-table');
  await expect(table.locator('> .downloads-header > div')).toHaveText([
    'FILENAME',
    'SIZE',
    'DESCRIPTION',
  ]);
  const rows = table.locator('> .downloads-body > .downloads-row');
  await expect(rows.locator('> button.menu-button-sm')).toHaveText([
    'KVX_Novaro_Manual.txt',
    'Sample_Dialogue_Pack.zip',
    'KVX_Standalone_v2.exe',
    'Terminal_Theme_Pack.zip',
  ]);
  await expect(rows.locator('> div:nth-child(2)')).toHaveText(['15KB', '1.2MB', 'N/A', '87KB']);
  await expect(rows.locator('> div.download-description')).toHaveText([
    'The official user manual. A must-read for all new Overseers.',
    'A collection of .npd files to demonstrate various branching narrative techniques.',
    'STATUS: In Development. A future offline version of the editor for desktop use.',
    'Additional color schemes for the terminal interface. (Requires KVX v2.1+)',
  ]);

  const before = await page.locator('.main-wrapper').innerHTML();
  let downloads = 0;
  page.on('download', () => (downloads += 1));
  for (const name of await rows.locator('> button').allTextContents()) {
    await button(page, name).click();
  }
  expect(await page.locator('.main-wrapper').innerHTML()).toBe(before);
  expect(page.url()).toMatch(/\/$/);
  expect(downloads).toBe(0);
});

test('long content scrolls under a header that stays in place', async ({ page }) => {
  const content = await openPage(page, '[ NEWS & UPDATES ]', 'News & Updates');
  const header = page.locator('.page-header');
  const top = (await header.boundingBox())?.y;
  expect(await content.evaluate((element) => element.scrollHeight > element.clientHeight)).toBe(
    true,
  );
  await content.hover();
  await page.mouse.wheel(0, 400);
  await expect.poll(() => content.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
  expect((await header.boundingBox())?.y).toBe(top);
});
