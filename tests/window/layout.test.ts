import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { findLayoutFaults } from '../e2e/support/layoutFaults.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import { clickButton, openStartPage, waitForEditorAt } from './support/page.ts';
import { poll } from './support/poll.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { screenshotWindow, windowsTitled } from './support/x11.ts';

// The page in the real window at the size it opens with, in the fonts WebKitGTK falls back to
// without network (wider than the web fonts and than Chromium's fallback).

const SCREENSHOTS = resolve('test-results/window');

let app: AutomatedApp;
let windowId: string;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  windowId = await poll(
    'the window',
    async () => (await windowsTitled(app.xsession, WINDOW_TITLE))[0],
  );
});

afterAll(() => app?.close());

/** The layout faults of the page as the window shows it now. */
function layoutFaults(): Promise<string[]> {
  // The source is run as it is; a helper a compiler may wrap named functions in is a no-op here.
  return app.session.execute(`const __name = (target) => target; return (${findLayoutFaults})();`);
}

describe('the real window at its default size', () => {
  test('opens at 800 x 600 with every front page entry on one line and reachable', async () => {
    await openStartPage(app.session);
    expect(await app.session.execute('return [innerWidth, innerHeight];')).toEqual([800, 600]);
    const entries = await app.session.execute<{ lines: number; width: number }[]>(`
      return Array.from(document.querySelectorAll('.main-menu .menu-button'), (entry) => {
        const range = document.createRange();
        range.selectNodeContents(entry);
        const tops = new Set(Array.from(range.getClientRects(), (rect) => Math.round(rect.top)));
        return { lines: tops.size, width: Math.round(entry.getBoundingClientRect().width) };
      });`);
    expect(entries.map((entry) => entry.lines)).toEqual([1, 1, 1, 1, 1]);
    expect(new Set(entries.map((entry) => entry.width)).size).toBe(1);

    // What lies below the fold shows a cue, and scrolling brings each part fully into view.
    const reachable = await app.session.execute<Record<string, boolean>>(`
      const page = document.querySelector('.page-container');
      const below = page.scrollTop + page.clientHeight < page.scrollHeight - 1;
      const result = { cueWhileMoreBelow: below === (document.querySelector('.scroll-cue') !== null) };
      for (const part of [...document.querySelectorAll('.menu-button'), document.querySelector('.page-footer-note')]) {
        part.scrollIntoView({ block: 'nearest' });
        const box = part.getBoundingClientRect();
        const frame = page.getBoundingClientRect();
        result[part.textContent.trim().slice(0, 24)] = box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5;
      }
      return result;`);
    expect(Object.values(reachable).every(Boolean), JSON.stringify(reachable)).toBe(true);
    expect(await layoutFaults()).toEqual([]);
  });

  test('the editor with three responses keeps every field wide enough and nothing cut', async () => {
    await clickButton(app.session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(app.session, 'root');
    for (let added = 1; added <= 3; added += 1) {
      await clickButton(app.session, 'Add Response');
      await poll(`response ${added}`, async () =>
        (await app.session.execute<number>(
          'return document.querySelectorAll(".option-card").length;',
        )) === added
          ? true
          : undefined,
      );
    }
    expect(await layoutFaults()).toEqual([]);

    // For looking at: the editor as a writer sees it at this size.
    mkdirSync(SCREENSHOTS, { recursive: true });
    const picture = resolve(SCREENSHOTS, 'editor-three-responses-800x600.png');
    await new Promise((done) => setTimeout(done, 700));
    await screenshotWindow(app.xsession, windowId, picture);
    console.log(`screenshot: ${picture}`);

    const target = await app.session.execute<string>(
      'return document.querySelector(".jump-button").textContent.replace("JUMP TO: ", "");',
    );
    await app.session.click(await app.session.find('.jump-button'));
    await waitForEditorAt(app.session, target);
    expect(await layoutFaults()).toEqual([]);
  });
});
