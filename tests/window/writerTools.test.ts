import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDialogueScript } from '../../ui/document/index.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import type { TestHome } from './support/home.ts';
import {
  clickButton,
  jumpTargets,
  openStartPage,
  pickFile,
  pressChord,
  typeOver,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { poll } from './support/poll.ts';
import type { Session } from './support/webdriver.ts';

// A writer's day with the writer's tools, in the real window at 800 x 600 driven by
// WebKitWebDriver: branches that meet again in two shared endings, the speaker and the place,
// readable node names, a node found by a word of its line, a test through a shared ending, and
// an export that loads back and exports to the same bytes. The steps share the window and run
// in order.

const ENTER = '\uE007';
const CONTROL = '\uE009';

let home: TestHome;
let app: AutomatedApp;
let session: Session;
let branches: string[] = [];
let endings: string[] = [];

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  ({ home, session } = app);
});

afterAll(() => app?.close());

async function jumpTo(target: string): Promise<void> {
  await clickButton(session, `JUMP TO: ${target}`);
  await waitForEditorAt(session, target);
}

async function back(): Promise<void> {
  await session.click(await session.find('button[aria-label="Back"]'));
}

async function exportAs(name: string): Promise<Buffer> {
  await clickButton(session, '[ Export .npd ]');
  const path = join(home.downloads, name);
  await poll(`${name} to be saved`, () =>
    existsSync(path) && readFileSync(path).length > 0 ? true : undefined,
  );
  return readFileSync(path);
}

describe("a writer's day with the writer's tools, in the real window", () => {
  test('the window is 800 x 600 and a conversation branches three ways', async () => {
    const rect = await session.windowRect();
    expect([rect.width, rect.height]).toEqual([800, 600]);
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    await typeOver(session, '#line', 'Halt! Who goes there?');
    for (let i = 0; i < 3; i++) await clickButton(session, 'Add Response');
    const texts = ['A traveller.', 'A merchant.', 'Nobody.'];
    for (const [i, text] of texts.entries()) {
      await typeOver(
        session,
        `.option-card:nth-child(${i + 1}) input[placeholder="Player Text"]`,
        text,
      );
    }
    branches = await jumpTargets(session);
    expect(branches).toHaveLength(3);
  });

  test('the first branch gets two endings; the other two are joined to them by Link Response', async () => {
    await jumpTo(branches[0]!);
    await typeOver(session, '#line', 'State your business.');
    await clickButton(session, 'Add Response');
    await clickButton(session, 'Add Response');
    endings = await jumpTargets(session);
    const lines = ['The gate creaks open.', 'Begone, and do not come back.'];
    for (const [i, ending] of endings.entries()) {
      await jumpTo(ending);
      await typeOver(session, '#line', lines[i]!);
      await back();
      await waitForEditorAt(session, branches[0]!);
    }
    await back();
    await waitForEditorAt(session, 'root');

    const joins: [string, string, string, string][] = [
      [branches[1]!, 'The merchant.', endings[0]!, 'creaks'],
      [branches[2]!, 'The stranger.', endings[1]!, 'begone'],
    ];
    for (const [branch, line, ending, word] of joins) {
      await jumpTo(branch);
      await typeOver(session, '#line', line);
      await clickButton(session, 'Link Response');
      // The list opens with the focus in its field: typed keys go straight to it.
      expect(await session.execute('return document.activeElement.getAttribute("role");')).toBe(
        'combobox',
      );
      await session.sendKeys(await session.find('.node-picker-field'), word);
      await waitForText(session, '.node-picker-option .node-picker-id', ending);
      await session.sendKeys(await session.find('.node-picker-field'), ENTER);
      await poll('the linked response', async () =>
        (await jumpTargets(session)).join() === ending ? true : undefined,
      );
      // The keyboard goes on in the linked response's text.
      expect(
        await session.execute('return document.activeElement.getAttribute("placeholder");'),
      ).toBe('Player Text');
      await back();
      await waitForEditorAt(session, 'root');
    }
    await waitForText(session, '.stats-grid span:nth-child(6)', '6');
  });

  test('the speaker and the place are set in the sidebar and shown everywhere', async () => {
    await clickButton(session, '[ Edit Details ]');
    await typeOver(session, '.details-form input:nth-of-type(1)', 'Sergeant Vell');
    await typeOver(session, '.details-form input:nth-of-type(2)', 'Ash Gate');
    await clickButton(session, 'Save');
    await waitForText(session, '.stats-grid span:nth-child(2)', 'Sergeant Vell');
    await waitForText(session, '.stats-grid span:nth-child(4)', 'Ash Gate');
    await waitForText(session, '.editor-section .form-field label', 'SPEAKER: Sergeant Vell');
    await waitForText(session, '.flow-node[aria-label$="ID: root"] .node-speaker', 'Sergeant Vell');
  });

  test('the root and both endings get readable names, by Enter in the rename field', async () => {
    const rename = async (to: string) => {
      await clickButton(session, '[ Rename ]');
      const field = await session.find('.rename-form input');
      await session.clear(field);
      await session.sendKeys(field, to + ENTER);
      await waitForEditorAt(session, to);
    };
    await rename('gate_start');
    await jumpTo(branches[0]!);
    await jumpTo(endings[0]!);
    await rename('ending_open');
    await back();
    await waitForEditorAt(session, branches[0]!);
    await jumpTo(endings[1]!);
    await rename('ending_shut');
    await waitForText(
      session,
      '.flow-node[aria-label$="ID: ending_shut"] .node-line',
      'Begone, and do not come back.',
    );
  });

  test('Ctrl+K finds a node by a word of its line and makes it current', async () => {
    await pressChord(session, CONTROL, 'k');
    await poll('the find box', () =>
      session.execute<boolean>('return document.activeElement?.matches(".find-dialog input");'),
    );
    await session.sendKeys(await session.find('.find-dialog input'), 'merchant');
    await waitForText(session, '.find-dialog .node-picker-id', branches[1]!);
    await session.sendKeys(await session.find('.find-dialog input'), ENTER);
    await waitForEditorAt(session, branches[1]!);
    expect(await jumpTargets(session)).toEqual(['ending_open']);
  });

  test('a test from the renamed root plays through the shared ending', async () => {
    await clickButton(session, '[ Test Dialogue ]');
    await waitForText(session, '.node-list-item.selected span', 'gate_start');
    await clickButton(session, 'Start Test');
    await waitForText(session, '.player-view-npc-line .speaker', 'Sergeant Vell:');
    await clickButton(session, '2. A merchant.');
    await clickButton(session, '1. New player response...');
    await waitForText(session, '.player-view-npc-line .line', 'The gate creaks open.');
    expect(await session.textOf('.player-view-options')).toBe('-- End of Conversation --');
    await clickButton(session, 'Exit Test Mode');
    await waitForEditorAt(session, 'ending_open');
  });

  test('the export loads back as the same document, and exports to the same bytes', async () => {
    const first = await exportAs('dialogue.npd');
    const text = first.toString('utf8');
    expect(text).toContain('NPCName "Sergeant Vell"\nLocation "Ash Gate"\n');
    expect(text).not.toContain('npd-exact');
    const document = parseDialogueScript(text, { warn: () => {} });
    expect(document.rootId).toBe('gate_start');
    expect(document.tree.size).toBe(6);

    await pickFile(session, join(home.downloads, 'dialogue.npd'));
    await waitForEditorAt(session, 'gate_start');
    const second = await exportAs('dialogue (1).npd');
    expect(second.equals(first)).toBe(true);
  });
});
