// One running page for the benches that drive the editor, in headless Chromium (Playwright) or
// in the real window (the automation build, driven through WebKitWebDriver under Xvfb): the
// same few actions either way, and waits on conditions in the page.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { writeDialogueScript, type DialogueFile } from '../ui/document/index.ts';
import type { AutomatedApp } from '../tests/window/support/automatedApp.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { DRAWING_NOTE_SHOWN } from './openProbe.ts';

export type Target = 'chromium' | 'host';

export const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/**
 * The command line every such bench takes, `[chromium|host] [nodes]`; fails with the usage of
 * `script` (its path from the repository) on another target.
 */
export function benchArguments(script: string, defaultSize = 20_000) {
  const [target = 'chromium', sizeArgument] = process.argv.slice(2);
  if (target !== 'chromium' && target !== 'host') {
    throw new Error(`usage: npx tsx ${script} [chromium|host] [nodes]`);
  }
  return { target: target as Target, size: Number(sizeArgument ?? defaultSize) };
}

/** What a bench needs of one running page. */
export interface App {
  run<T>(body: string): Promise<T>;
  /** Gives `path` to the file input `selector` (by default the first one). */
  pick(path: string, selector?: string): Promise<void>;
  /** Presses a key into the focused element: a chord when `chord` is set. */
  press(key: string, chord?: 'Control'): Promise<void>;
  focus(selector: string): Promise<void>;
  click(selector: string): Promise<void>;
  /** Puts `text` into the field `selector`. */
  type(selector: string, text: string): Promise<void>;
  close(): Promise<void>;
}

export interface AppOptions {
  /** Chromium: permissions the page is granted (such as the clipboard's). */
  permissions?: string[];
  /** The real window: clicks given by the page's own script rather than by WebDriver's pointer. */
  scriptClicks?: boolean;
}

const FILE_INPUT = 'input[type="file"]';

export async function startChromium(options: AppOptions = {}): Promise<App & { page: Page }> {
  const { page, close } = await openChromiumPage();
  if (options.permissions) await page.context().grantPermissions(options.permissions);
  await page.locator('.menu-button').first().waitFor();
  return {
    page,
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path, selector = FILE_INPUT) => page.locator(selector).first().setInputFiles(path),
    press: (key, chord) => {
      const name = key === ' ' ? 'Space' : key;
      return page.keyboard.press(chord === undefined ? name : `${chord}+${name}`);
    },
    focus: (selector) => page.locator(selector).first().focus(),
    click: (selector) => page.locator(selector).first().click(),
    type: (selector, text) => page.locator(selector).first().fill(text),
    close,
  };
}

const WEBDRIVER_KEYS: Record<string, string> = {
  Backspace: '\uE003',
  Enter: '\uE007',
  Control: '\uE009',
  Escape: '\uE00C',
  End: '\uE010',
  ArrowDown: '\uE015',
};

export async function startWindow(
  options: AppOptions = {},
): Promise<App & { window: AutomatedApp }> {
  const window = await openAutomatedWindow(automationBinary);
  const { session, close } = window;
  const key = (value: string) => WEBDRIVER_KEYS[value] ?? value;
  return {
    window,
    run: (body) => session.execute(body),
    pick: async (path, selector = FILE_INPUT) =>
      session.sendKeys(await session.find(selector), path),
    // Real key input into whatever has the focus, as a writer's keyboard gives it.
    press: async (value, chord) => {
      const keys = chord === undefined ? [key(value)] : [key(chord), key(value)];
      const actions = [
        ...keys.map((k) => ({ type: 'keyDown', value: k })),
        ...[...keys].reverse().map((k) => ({ type: 'keyUp', value: k })),
      ];
      await session.command('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions }],
      });
      await session.command('DELETE', '/actions');
    },
    focus: async (selector) => {
      await session.execute('document.querySelector(arguments[0]).focus();', [selector]);
    },
    click: async (selector) => {
      if (options.scriptClicks) {
        await session.execute('document.querySelector(arguments[0]).click();', [selector]);
      } else {
        await session.click(await session.find(selector));
      }
    },
    type: async (selector, text) => session.sendKeys(await session.find(selector), text),
    close,
  };
}

export const startApp = (target: Target, options: AppOptions = {}): Promise<App> =>
  target === 'chromium' ? startChromium(options) : startWindow(options);

/**
 * Waits until `check` holds in the page. A page busy with a long frame can let a call fail:
 * that counts as "not yet".
 */
export const waitUntil = (
  app: App,
  check: string,
  what: string,
  { timeoutMs = 300_000, intervalMs = 50 } = {},
) =>
  waitInPage((body) => app.run<boolean>(body), check, what, {
    timeoutMs,
    intervalMs,
    askAgainOnError: true,
  });

/** A check that the editor shows the node `id`. */
export const titleIs = (id: string) =>
  `document.querySelector('.dialogue-editor h3')?.textContent === ${JSON.stringify(`Node: ${id}`)}`;

/** A check that the chart (`chart`, a selector) is drawn and says no more that it is drawing. */
export const chartShown = (chart = '.visualizer-wrapper svg') =>
  `!!document.querySelector(${JSON.stringify(chart)}) && !document.querySelector('${DRAWING_NOTE_SHOWN}')`;

/** Writes `file` to `path` and gives it to the page's file input. */
export async function pickScript(app: App, path: string, file: DialogueFile): Promise<void> {
  await writeFile(path, writeDialogueScript(file));
  await app.pick(path);
}

/** Opens `file` (written to `path`) and waits for the editor at "n0" and the drawn chart. */
export async function openScript(
  app: App,
  path: string,
  file: DialogueFile,
  chart?: string,
): Promise<void> {
  await pickScript(app, path, file);
  await waitUntil(app, titleIs('n0'), 'the editor');
  await waitUntil(app, chartShown(chart), 'the chart');
}

/** Runs `body` with a scratch folder of its own, removed afterwards. */
export async function withFolder<T>(prefix: string, body: (folder: string) => Promise<T>) {
  const folder = await mkdtemp(join(tmpdir(), prefix));
  try {
    return await body(folder);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

/** Runs `body` once for each input, each in a page of its own that is closed afterwards. */
export async function inFreshApps<A extends App, I, R>(
  start: () => Promise<A>,
  inputs: readonly I[],
  body: (app: A, input: I) => Promise<R>,
): Promise<R[]> {
  const results: R[] = [];
  for (const input of inputs) {
    const app = await start();
    try {
      results.push(await body(app, input));
    } finally {
      await app.close();
    }
  }
  return results;
}
