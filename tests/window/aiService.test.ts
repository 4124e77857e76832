import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { automationBinary, requireBinary } from './support/binaries.ts';
import { makeTestHome, type TestHome } from './support/home.ts';
import {
  clickButton,
  openStartPage,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { stopAll } from './support/processes.ts';
import { startRecordingProxy, type RecordingProxy } from './support/proxy.ts';
import { Session, startDriver, type Driver } from './support/webdriver.ts';
import { startXSession, type XSession } from './support/x11.ts';

// The AI button with a key, in the real window: the request leaves for the Gemini service. The
// proxy lets nothing through, so the answer is the failure a writer without network sees.

const SERVICE = 'CONNECT generativelanguage.googleapis.com:443 HTTP/1.1';

let xsession: XSession;
let home: TestHome;
let proxy: RecordingProxy;
let driver: Driver;
let session: Session;

beforeAll(async () => {
  requireBinary(automationBinary);
  home = makeTestHome();
  xsession = await startXSession();
  proxy = await startRecordingProxy();
  driver = await startDriver({
    ...xsession.env,
    ...home.env,
    ...proxy.env,
    API_KEY: 'AIza-window-test-key',
  });
  session = await Session.create(driver, automationBinary, ['--automation']);
});

afterAll(async () => {
  await session?.close().catch(() => undefined);
  await driver?.close();
  await stopAll();
  await xsession?.close();
  await proxy?.close();
  home?.remove();
});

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
