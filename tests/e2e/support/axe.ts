import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Page } from '@playwright/test';

const axeSource = readFileSync(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

export interface Finding {
  id: string;
  impact: string | null;
  help: string;
  targets: string[];
}

/**
 * axe-core's violations in the page (or under `selector`) as it stands, and the checks it could
 * not decide. axe is evaluated through the driver: the page's own policy refuses inline scripts.
 */
export async function runAxe(
  page: Page,
  selector?: string,
): Promise<{ violations: Finding[]; undecided: Finding[] }> {
  await page.evaluate(axeSource);
  return page.evaluate(async (within) => {
    const axe = (window as unknown as { axe: typeof import('axe-core') }).axe;
    const context = within === null ? document : document.querySelector(within)!;
    const result = await axe.run(context);
    const findings = (results: typeof result.violations) =>
      results.map((rule) => ({
        id: rule.id,
        impact: rule.impact ?? null,
        help: rule.help,
        targets: rule.nodes.map((node) => node.target.join(' ')),
      }));
    return { violations: findings(result.violations), undecided: findings(result.incomplete) };
  }, selector ?? null);
}
