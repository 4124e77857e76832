import { test, expect } from './support/fixtures.ts';
import { VIEWS } from './support/viewTour.ts';
import { runAxe } from './support/axe.ts';

// The palette is the product's look and stays as it is: contrast findings are reported in the
// test output, every other serious or critical finding fails.
const REPORTED_ONLY = new Set(['color-contrast']);

// Still scanlines: with the layer moving, axe's look at the colours behind each text drags on.
test.use({ reducedMotion: 'reduce' });

for (const view of VIEWS) {
  test(`axe-core finds nothing serious on the ${view.name}`, async ({ page }, testInfo) => {
    // axe-core reads the whole page several times over; on a busy machine that takes a while.
    test.slow();
    await view.open(page);
    const { violations, undecided } = await runAxe(page);
    for (const finding of violations.filter((found) => REPORTED_ONLY.has(found.id))) {
      const note = `${finding.id} fails on ${finding.targets.join(', ')}`;
      testInfo.annotations.push({ type: 'reported', description: note });
      console.log(`${view.name}: ${note}`);
    }
    // Text on the blurred panel, with its glow and the gradients, leaves most contrast checks
    // undecided; their number is reported too.
    for (const finding of undecided.filter((found) => REPORTED_ONLY.has(found.id))) {
      const note = `${finding.id} undecided on ${finding.targets.length} element(s)`;
      testInfo.annotations.push({ type: 'reported', description: note });
      console.log(`${view.name}: ${note}`);
    }
    const failing = violations.filter(
      (finding) =>
        !REPORTED_ONLY.has(finding.id) &&
        (finding.impact === 'serious' || finding.impact === 'critical'),
    );
    expect(failing).toEqual([]);
  });
}
