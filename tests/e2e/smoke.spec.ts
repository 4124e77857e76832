import { test, expect } from './support/fixtures.ts';

test('the page mounts on its own origin with the product title', async ({ page }) => {
  await page.goto('/');
  await expect(page).toHaveTitle('Cinderwake Dialogue Creator');
  await expect(page.locator('#root')).not.toBeEmpty();
});
