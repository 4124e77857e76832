import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { existsSync, readdirSync } from 'node:fs';
import { hostBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { makeTestHome, type TestHome } from './support/home.ts';
import { KeyboardWindow } from './support/keyboard.ts';
import { poll } from './support/poll.ts';
import { start, stopAll } from './support/processes.ts';
import { fitStripes, rowBrightness, type Area, type RgbImage } from './support/stripes.ts';
import {
  screenshotColours,
  screenshotPixels,
  startXSession,
  windowOfProcess,
  type XSession,
} from './support/x11.ts';

let session: XSession;
let home: TestHome | undefined;

beforeAll(async () => {
  requireBinary(hostBinary);
  session = await startXSession();
});

afterEach(async () => {
  await stopAll();
  home?.remove();
  home = undefined;
});

afterAll(async () => {
  await session?.close();
});

/**
 * Flat stretches of the front page at 800 x 600 where only the stripes change the colour: the
 * background margins left and right of the panel, over the whole height, and a strip of the
 * panel beside the menu.
 */
const FLAT_AREAS: Record<string, Area> = {
  'left margin': { x: 3, y: 0, width: 10, height: 600 },
  'right margin': { x: 787, y: 0, width: 10, height: 600 },
  panel: { x: 22, y: 110, width: 10, height: 400 },
};

/** The stripes' phase in each flat area; the areas must all agree. */
function stripePhases(image: RgbImage) {
  return Object.entries(FLAT_AREAS).map(([name, area]) => ({
    name,
    ...fitStripes(rowBrightness(image, area)),
  }));
}

/** Starts the release build at its default size and waits for the page's first paint. */
async function startWindow(env: NodeJS.ProcessEnv = {}): Promise<string> {
  const app = start(hostBinary, [], { ...session.env, ...env });
  const id = await windowOfProcess(session, app.pid, WINDOW_TITLE);
  await poll(
    'the page to paint',
    async () => ((await screenshotColours(session, id)) > 50 ? true : undefined),
    { timeoutMs: 30_000, intervalMs: 250 },
  );
  return id;
}

/** The share of the window's pixels that are pure black: the page itself has none to speak of. */
function blackShare(image: RgbImage): number {
  let black = 0;
  for (let at = 0; at < image.rgb.length; at += 3) {
    if (image.rgb[at]! <= 3 && image.rgb[at + 1]! <= 3 && image.rgb[at + 2]! <= 3) black++;
  }
  return black / (image.width * image.height);
}

describe('the scanlines in the real window', () => {
  test('let a real pointer click through to the page, and leave what it changed on screen as they move', async () => {
    home = makeTestHome();
    const downloads = home.downloads;
    const id = await startWindow(home.env);
    const app = new KeyboardWindow(session, id);
    await app.clickAt(395, 283); // "[ NEW DIALOGUE ]" at 800 x 600
    await poll('the editor', async () => {
      await app.clickAt(420, 103); // "[ Export .npd ]"
      return existsSync(downloads) && readdirSync(downloads).length > 0 ? true : undefined;
    });
    // The export changes two places far apart at once (the button, the notice); moving stripes
    // redraw the window from what lay under them, which must be all of it, not a stale block.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    expect(blackShare(await screenshotPixels(session, id))).toBeLessThan(0.02);
  });

  test('cover the window in 4px rows, 2 darkened, and move between screenshots a few frames apart', async () => {
    const id = await startWindow();

    const seen = new Set<number>();
    for (let shot = 0; shot < 12 && seen.size < 2; shot++) {
      const image = await screenshotPixels(session, id);
      expect({ width: image.width, height: image.height }).toEqual({ width: 800, height: 600 });
      const areas = stripePhases(image);
      for (const area of areas) {
        // The odd row of the background grid may miss the pattern; nothing else may.
        expect(area.fit, `${area.name}: rows that fit 2 dark + 2 clear`).toBeGreaterThan(0.95);
        // Black at 16 % over the page: one layer of stripes, neither missing nor doubled.
        expect(area.darkRatio, `${area.name}: dark rows over clear rows`).toBeGreaterThan(0.78);
        expect(area.darkRatio, `${area.name}: dark rows over clear rows`).toBeLessThan(0.92);
      }
      // One set of stripes over the whole window, not one per area.
      expect(new Set(areas.map((area) => (area.phase + FLAT_AREAS[area.name]!.y) % 4)).size).toBe(
        1,
      );
      seen.add((areas[0]!.phase + FLAT_AREAS[areas[0]!.name]!.y) % 4);
      await new Promise((resolve) => setTimeout(resolve, 40 + shot * 13));
    }
    expect(seen.size, 'stripe positions seen in up to 12 screenshots').toBeGreaterThan(1);
  });
});
