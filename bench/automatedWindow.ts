// The real window for benches: the automation build under a private X server, driven through
// WebKitWebDriver at 800 x 600, and waiting on conditions in its page.
import { startAutomatedApp, type AutomatedApp } from '../tests/window/support/automatedApp.ts';
import type { Session } from '../tests/window/support/webdriver.ts';

const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/**
 * Asks `check` (a script expression) of the page every `intervalMs` until it holds; fails with
 * `what` after `timeoutMs`. With `askAgainOnError`, a failed call counts as "not yet": a page
 * busy with a long frame can let a call fail.
 */
export async function waitUntil(
  run: (body: string) => Promise<boolean>,
  check: string,
  what: string,
  { timeoutMs = 180_000, intervalMs = 100, askAgainOnError = false } = {},
): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  const ask = () => run(`return ${check};`);
  while (!(await (askAgainOnError ? ask().catch(() => false) : ask()))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(intervalMs);
  }
}

/** Loads the page in the window and waits until its main menu shows. */
export async function showMenu(session: Session): Promise<void> {
  await session.navigate('kvx://localhost/');
  await waitUntil(
    (body) => session.execute<boolean>(body),
    '!!document.querySelector(".menu-button")',
    'the page to show its menu',
  );
}

/** Starts `binary` in its own X session and home, sizes its window to 800 x 600 and shows the menu. */
export async function openAutomatedWindow(binary: string): Promise<AutomatedApp> {
  const app = await startAutomatedApp({ apiKey: '', binary });
  try {
    await app.session.command('POST', '/window/rect', { width: 800, height: 600 });
    await showMenu(app.session);
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}
