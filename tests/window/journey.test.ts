import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDialogueScript, writeDialogueScript } from '../../ui/document/index.ts';
import { processesOf, type TestHome } from './support/home.ts';
import {
  clickButton,
  editorNodeId,
  openStartPage,
  pickFile,
  typeOver,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { holdsFor, poll } from './support/poll.ts';
import type { RecordingProxy } from './support/proxy.ts';
import type { Session } from './support/webdriver.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';

// One writer's session, step after step, in the real window driven by WebKitWebDriver. The steps
// share the window and run in order; each one starts where the one before it left off.

/** Non-ASCII, a double quote, "%", "#" and "/*": each one breaks a careless data: address. */
const ROOT_LINE = 'Halt! 50% of "friends" lie #1 /* Grüß dich */';
const REPLY = 'A friend, Ränger.';
const NEXT_LINE = 'Then pass.';
const NO_ROOT_ERROR =
  'Failed to parse .npd file: Invalid or empty NPD file: No valid root node found.';
const AI_ERROR = 'Failed to get suggestion from Gemini API.';
const UNSAVED_LINE = 'Hands up.';

let home: TestHome;
let proxy: RecordingProxy;
let app: AutomatedApp;
let session: Session;
/** The node the added response leads to; its id is made by the page. */
let nextNodeId: string;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '', recordNetwork: true });
  ({ home, session } = app);
  proxy = app.proxy!;
});

afterAll(() => app?.close());

const savedFiles = () => (existsSync(home.downloads) ? readdirSync(home.downloads).sort() : []);

/** Exports the document and waits for the program to save it under `name`. */
async function exportAs(name: string): Promise<Buffer> {
  await clickButton(session, '[ Export .npd ]');
  const path = join(home.downloads, name);
  await poll(`${name} to be saved`, () =>
    existsSync(path) && readFileSync(path).length > 0 ? true : undefined,
  );
  return readFileSync(path);
}

describe("a writer's journey through the real window", () => {
  test('the front page leads to a new dialogue in the editor', async () => {
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    expect(await valueOf(session, '#line')).toBe('A new story begins...');
  });

  test('without network the sidebar picture shows its alternative text and fonts fall back', async () => {
    const picture = await poll('the picture to give up', () =>
      session.execute<{ alt: string; width: number } | undefined>(`
        const img = document.querySelector('.sidebar img');
        return img && img.complete ? { alt: img.alt, width: img.naturalWidth } : undefined;`),
    );
    expect(picture).toEqual({ alt: 'Cheerling', width: 0 });
    // No web font arrived, so the text is set in the fallback of each stack, at once.
    expect(await session.execute('return document.fonts.size;')).toBe(0);
    expect(
      await session.execute(
        'return document.fonts.status === "loaded" && document.body.innerText.length > 0;',
      ),
    ).toBe(true);
  });

  test('editing the line shows it in the flow chart box', async () => {
    await typeOver(session, '#line', ROOT_LINE);
    expect(await valueOf(session, '#line')).toBe(ROOT_LINE);
    // Short enough for the box to show it whole.
    await waitForText(session, '.flow-node[aria-label$="ID: root"] .node-line', ROOT_LINE);
  });

  test('a new response leads to a new node; jumping there and back walks the path', async () => {
    await clickButton(session, 'Add Response');
    const jump = await session.find('.option-card .jump-button');
    nextNodeId = (await session.textOf('.option-card .jump-button'))!.replace('JUMP TO: ', '');
    expect(nextNodeId).toMatch(/^id_\d+_[a-z0-9]+$/);
    await typeOver(session, '.option-card input[placeholder="Player Text"]', REPLY);

    await session.click(jump);
    await waitForEditorAt(session, nextNodeId);
    await typeOver(session, '#line', NEXT_LINE);

    await session.click(await session.find('button[aria-label="Back"]'));
    await waitForEditorAt(session, 'root');
    expect(await valueOf(session, '.option-card input[placeholder="Player Text"]')).toBe(REPLY);
  });

  test('clicking a box of the flow chart makes its node current', async () => {
    // On the box, as a writer clicks (its texts let the pointer through to it): WebKitWebDriver
    // cannot aim at an SVG group itself, but it can at the group's rectangle.
    await session.click(
      await session.find(`.flow-node[aria-label$="ID: ${nextNodeId}"] rect.node-rect`),
    );
    await waitForEditorAt(session, nextNodeId);
    expect(await valueOf(session, '#line')).toBe(NEXT_LINE);
    expect(
      await session.execute(
        'return document.querySelector(\'.flow-node[aria-current="true"]\').getAttribute("aria-label");',
      ),
    ).toMatch(new RegExp(`ID: ${nextNodeId}$`));
  });

  test('a test run plays the conversation to its end and leaves the editor where it stopped', async () => {
    await clickButton(session, '[ Test Dialogue ]');
    await waitForText(session, '.overlay-container h3', 'Dialogue Test Setup');
    await session.click(await session.find('.node-list-item'));
    await clickButton(session, 'Start Test');

    await waitForText(session, '.player-view-npc-line .line', ROOT_LINE);
    expect(await session.textOf('.player-view-npc-line .speaker')).toBe('Narrator:');
    await clickButton(session, `1. ${REPLY}`);
    await waitForText(session, '.player-view-npc-line .line', NEXT_LINE);
    expect(await session.textOf('.player-view-options')).toBe('-- End of Conversation --');

    await clickButton(session, 'Exit Test Mode');
    await waitForEditorAt(session, nextNodeId);
  });

  test('export saves dialogue.npd in the download folder, then numbered copies, without asking', async () => {
    expect(savedFiles()).toEqual([]);
    await clickButton(session, '[ Export .npd ]');
    const first = join(home.downloads, 'dialogue.npd');
    await poll('the export to be saved', () =>
      existsSync(first) && readFileSync(first).length > 0 ? true : undefined,
    );
    const bytes = readFileSync(first);
    const text = bytes.toString('utf8');
    // The writer's text, byte for byte: UTF-8 without a byte-order mark, LF line ends.
    expect(bytes.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf]))).toBe(false);
    expect(text).not.toContain('\r');
    const document = parseDialogueScript(text);
    expect(writeDialogueScript(document)).toBe(text);
    expect(document.tree.get('root')?.line).toBe(ROOT_LINE);
    expect(document.tree.get('root')?.options.map((o) => [o.playertext, o.linkto])).toEqual([
      [REPLY, nextNodeId],
    ]);
    expect(document.tree.get(nextNodeId)?.line).toBe(NEXT_LINE);

    // A second export never replaces the first.
    await clickButton(session, '[ Export .npd ]');
    const second = join(home.downloads, 'dialogue (1).npd');
    await poll('the second export', () =>
      existsSync(second) && readFileSync(second).length > 0 ? true : undefined,
    );
    expect(readFileSync(second).equals(bytes)).toBe(true);
    expect(readFileSync(first).equals(bytes)).toBe(true);
    expect(savedFiles()).toEqual(['dialogue (1).npd', 'dialogue.npd']);
    expect(await editorNodeId(session)).toBe(nextNodeId);
  });

  test('the exported file loads back through the file input', async () => {
    await clickButton(session, '[ New ]');
    await waitForEditorAt(session, 'root');
    expect(await valueOf(session, '#line')).toBe('A new story begins...');

    await pickFile(session, join(home.downloads, 'dialogue.npd'));
    await poll('the loaded line', async () =>
      (await valueOf(session, '#line')) === ROOT_LINE ? true : undefined,
    );
    expect(await editorNodeId(session)).toBe('root');
    expect(await valueOf(session, '.option-card input[placeholder="Player Text"]')).toBe(REPLY);
  });

  test('a file without nodes shows the import error on the front page and keeps the document', async () => {
    const nodeless = join(home.home, 'nodeless.npd');
    writeFileSync(nodeless, 'NPCName "Nobody"\n');
    await pickFile(session, nodeless);
    await waitForText(session, '.front-page-content .error-message', NO_ROOT_ERROR);

    // The document stayed: the editor opens on it again from the front page's load entry.
    await pickFile(session, join(home.downloads, 'dialogue (1).npd'));
    await waitForEditorAt(session, 'root');
    expect(await valueOf(session, '#line')).toBe(ROOT_LINE);
  });

  test('a binary picked by mistake lands on the front page; resume brings back the unsaved edit and the path', async () => {
    await session.click(await session.find('.option-card .jump-button'));
    await waitForEditorAt(session, nextNodeId);
    await typeOver(session, '#line', UNSAVED_LINE);
    const exportedBefore = await exportAs('dialogue (2).npd');
    expect(exportedBefore.toString('utf8')).toContain(UNSAVED_LINE);

    const binary = join(home.home, 'portrait.png');
    writeFileSync(
      binary,
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0xff]),
    );
    await pickFile(session, binary);
    await waitForText(session, '.front-page-content .error-message', NO_ROOT_ERROR);
    expect(await session.textOf('.main-menu > button')).toBe('[ RESUME DIALOGUE ]');

    await clickButton(session, '[ RESUME DIALOGUE ]');
    await waitForEditorAt(session, nextNodeId);
    expect(await valueOf(session, '#line')).toBe(UNSAVED_LINE);
    expect((await exportAs('dialogue (3).npd')).equals(exportedBefore)).toBe(true);

    await session.click(await session.find('button[aria-label="Back"]'));
    await waitForEditorAt(session, 'root');
    expect(await valueOf(session, '#line')).toBe(ROOT_LINE);
  });

  test('with an empty key the AI button shows the failure and changes nothing else', async () => {
    const before = await session.execute<string>(
      'return document.querySelector(".main-content").innerHTML;',
    );
    await session.click(await session.find('button[title="Suggest Reply with AI"]'));
    await waitForText(session, '.editor-message', AI_ERROR);
    await poll('the AI button to be ready again', () =>
      session.execute<boolean>(
        'return !document.querySelector(\'button[title="Suggest Reply with AI"]\').disabled || undefined;',
      ),
    );
    expect(await valueOf(session, '#line')).toBe(ROOT_LINE);
    const after = await session.execute<string>(
      'const copy = document.querySelector(".main-content").cloneNode(true);' +
        'copy.querySelector(".editor-message").remove(); return copy.innerHTML;',
    );
    expect(after).toBe(before);
    // Refused before anything was sent, while fonts and picture did try the network.
    const hosts = proxy.requests().map((line) => line.split(' ')[1]);
    expect(hosts).toContain('fonts.googleapis.com:443');
    expect(hosts).not.toContain('generativelanguage.googleapis.com:443');
  });

  test('ending the session ends the program and every process it started', async () => {
    // The driver shares the home; everything else with it is the program's.
    const programProcesses = () => processesOf(home, { except: [app.driver.process.pid] });
    expect(programProcesses().length).toBeGreaterThan(0);
    await session.close();
    await poll('every process of the program to end', () =>
      programProcesses().length === 0 ? true : undefined,
    );
    expect(await holdsFor(500, async () => programProcesses().length === 0)).toBe(true);
  });
});
