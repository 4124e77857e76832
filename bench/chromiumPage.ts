import { chromium, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import config from '../playwright.config.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';

/**
 * The built page in Debian's Chromium, as the browser tests open it: served on its own origin,
 * 800 x 600, with the outside network cut off. `close` ends the browser and the server.
 */
export async function openChromiumPage(): Promise<{ page: Page; close: () => Promise<void> }> {
  const server = await startPageServer(resolve('dist'));
  const browser = await chromium.launch(config.use?.launchOptions);
  const page = await browser.newPage({ viewport: config.use?.viewport ?? null });
  await page.route(
    (url) => !url.href.startsWith(server.url),
    (route) => route.abort('internetdisconnected'),
  );
  await page.goto(server.url);
  return {
    page,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}
