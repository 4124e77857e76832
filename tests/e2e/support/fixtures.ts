import { test as base, expect, type ConsoleMessage } from '@playwright/test';
import { startPageServer } from './pageServer.ts';

const distDir = process.env.KVX_DIST ?? 'dist';

interface PageFixtures {
  /** Console messages of type "error" that are not about the unreachable outside network. */
  consoleErrors: string[];
}

interface WorkerFixtures {
  pageServerUrl: string;
}

/**
 * Tests run against the built page on its own origin, with the outside network cut off
 * (fonts and the sidebar picture fail like they do on a machine without network).
 */
export const test = base.extend<PageFixtures, WorkerFixtures>({
  pageServerUrl: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const server = await startPageServer(distDir);
      await use(server.url);
      await server.close();
    },
    { scope: 'worker' },
  ],
  baseURL: async ({ pageServerUrl }, use) => {
    await use(pageServerUrl);
  },
  context: async ({ context, pageServerUrl }, use) => {
    await context.route(
      (url) => !url.href.startsWith(pageServerUrl),
      (route) => route.abort('internetdisconnected'),
    );
    await use(context);
  },
  consoleErrors: async ({ page }, use) => {
    const errors: string[] = [];
    page.on('console', (message: ConsoleMessage) => {
      if (message.type() !== 'error') return;
      if (message.text().startsWith('Failed to load resource')) return;
      errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    await use(errors);
  },
});

export { expect };
