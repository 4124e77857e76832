import type { Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';

// The page under the host's Content-Security-Policy: what it uses is allowed, and the policy is
// really in force (an inline script is refused), so a page change the policy would block fails here.

/** Records every directive the page breaks, from before its own script runs. */
async function watchViolations(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (globalThis as { __kvxViolations?: string[] }).__kvxViolations = seen;
    document.addEventListener('securitypolicyviolation', (event) =>
      seen.push(`${event.effectiveDirective} ${event.blockedURI}`),
    );
  });
}

const violations = (page: Page) =>
  page.evaluate(() => (globalThis as { __kvxViolations?: string[] }).__kvxViolations ?? []);

test('the page, its fonts, the picture and a line suggestion break no directive', async ({
  page,
}) => {
  await watchViolations(page);
  await page.addInitScript(() => {
    (globalThis as { __KVX_CONFIG__?: unknown }).__KVX_CONFIG__ = { apiKey: 'AIza-policy-key' };
  });
  const asked: string[] = [];
  await page.route('https://generativelanguage.googleapis.com/**', (route) => {
    asked.push(route.request().url());
    return route.fulfill({
      status: 200,
      contentType: 'application/json',
      body: JSON.stringify({ candidates: [{ content: { parts: [{ text: 'Move along.' }] } }] }),
    });
  });
  const outside: string[] = [];
  page.on('request', (request) => {
    if (request.url().startsWith('https://')) outside.push(new URL(request.url()).host);
  });

  await page.goto('/');
  await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).click();
  await page.locator('button[title="Suggest Reply with AI"]').click();
  await expect(page.locator('#line')).toHaveValue('Move along.');

  expect(asked).toHaveLength(1);
  // Requested, so allowed: the network is cut off only after the policy lets them go.
  expect(outside).toEqual(
    expect.arrayContaining([
      'fonts.googleapis.com',
      'picsum.photos',
      'generativelanguage.googleapis.com',
    ]),
  );
  expect(await violations(page)).toEqual([]);
});

test('an inline script added to the page is refused', async ({ page }) => {
  await watchViolations(page);
  await page.goto('/');
  await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).waitFor();
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'globalThis.__kvxInlineRan = true;';
    document.head.append(script);
    return (globalThis as { __kvxInlineRan?: boolean }).__kvxInlineRan === true;
  });
  expect(ran).toBe(false);
  await expect.poll(() => violations(page)).toEqual(['script-src-elem inline']);
});
