import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  clickButton,
  openStartPage,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import type { RecordingProxy } from './support/proxy.ts';
import type { Session } from './support/webdriver.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';

// The AI button with a key, in the real window: the request leaves for the Gemini service. The
// proxy lets nothing through, so the answer is the failure a writer without network sees.

const SERVICE = 'CONNECT generativelanguage.googleapis.com:443 HTTP/1.1';

let proxy: RecordingProxy;
let app: AutomatedApp;
let session: Session;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: 'AIza-window-test-key', recordNetwork: true });
  ({ session } = app);
  proxy = app.proxy!;
});

afterAll(() => app?.close());

describe('a line suggestion with the key from API_KEY', () => {
  test('goes to the Gemini service; unreachable, it shows the failure and keeps the line', async () => {
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    expect(proxy.requests()).not.toContain(SERVICE);

    await session.click(await session.find('button[title="Suggest Reply with AI"]'));
    await waitForText(session, '.editor-message', 'Failed to get suggestion from Gemini API.');
    expect(proxy.requests()).toContain(SERVICE);
    expect(await valueOf(session, '#line')).toBe('A new story begins...');
  });
});
