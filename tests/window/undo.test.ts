import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import type { TestHome } from './support/home.ts';
import {
  clickButton,
  editorNodeId,
  jumpTargets,
  openStartPage,
  pressChord,
  typeOver,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { poll } from './support/poll.ts';
import type { Session } from './support/webdriver.ts';
import { screenshotWindow, windowsTitled } from './support/x11.ts';

// A writer's mistakes taken back in the real window at 800 x 600, driven by WebKitWebDriver:
// typing, responses, a link and a rename, all undone by keys and by the control, all done again,
// and an export equal to the one before. The steps share the window and run in order.

const ENTER = '\uE007';
const CONTROL = '\uE009';
const SHIFT = '\uE008';
const DEFAULT_LINE = 'A new story begins...';

let home: TestHome;
let app: AutomatedApp;
let session: Session;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  ({ home, session } = app);
});

afterAll(() => app?.close());

async function exportAs(name: string): Promise<Buffer> {
  await clickButton(session, '[ Export .npd ]');
  const path = join(home.downloads, name);
  await poll(`${name} to be saved`, () =>
    existsSync(path) && readFileSync(path).length > 0 ? true : undefined,
  );
  return readFileSync(path);
}

/** Where the writer is and what the node shows. */
interface Place {
  node: string | undefined;
  line: string | undefined;
  jumps: string[];
}

async function place(): Promise<Place> {
  return {
    node: await editorNodeId(session),
    line: await valueOf(session, '#line'),
    jumps: await jumpTargets(session),
  };
}

async function waitForPlace(expected: Place): Promise<void> {
  let last: Place | undefined;
  try {
    await poll('the place', async () => {
      last = await place();
      return JSON.stringify(last) === JSON.stringify(expected) ? true : undefined;
    });
  } catch {
    throw new Error(`shows ${JSON.stringify(last)}, not ${JSON.stringify(expected)}`);
  }
}

const disabled = (label: string) =>
  session.execute<boolean>(
    'return document.querySelector(`button[aria-label="${arguments[0]}"]`).disabled;',
    [label],
  );

const places: Place[] = [];
let exported: Buffer;

describe("a writer's mistakes taken back in the real window", () => {
  test('on a fresh document Ctrl+Z changes nothing, in the line and outside it', async () => {
    const rect = await session.windowRect();
    expect([rect.width, rect.height]).toEqual([800, 600]);
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    expect(await disabled('Undo')).toBe(true);
    await session.click(await session.find('#line'));
    await pressChord(session, CONTROL, 'z');
    await session.click(await session.find('.editor-section label'));
    await pressChord(session, CONTROL, 'z');
    expect(await valueOf(session, '#line')).toBe(DEFAULT_LINE);
    expect(await editorNodeId(session)).toBe('root');
    places.push(await place());
  });

  test('type a line, add three responses, link one, rename a node', async () => {
    await typeOver(session, '#line', 'Halt! Who goes there?');
    places.push(await place());
    for (let i = 0; i < 3; i++) {
      await clickButton(session, 'Add Response');
      await poll('the response', async () =>
        (await jumpTargets(session)).length === i + 1 ? true : undefined,
      );
      places.push(await place());
    }
    await clickButton(session, 'Link Response');
    await session.sendKeys(await session.find('.node-picker-field'), 'root');
    await waitForText(session, '.node-picker-option .node-picker-id', 'root');
    await session.sendKeys(await session.find('.node-picker-field'), ENTER);
    await poll('the link', async () =>
      (await jumpTargets(session)).length === 4 ? true : undefined,
    );
    places.push(await place());
    await clickButton(session, '[ Rename ]');
    const field = await session.find('.rename-form input');
    await session.clear(field);
    await session.sendKeys(field, 'gate' + ENTER);
    await waitForEditorAt(session, 'gate');
    places.push(await place());
    exported = await exportAs('dialogue.npd');
    expect(places).toHaveLength(7);

    const [window] = await windowsTitled(app.xsession, WINDOW_TITLE);
    const folder = process.env.KVX_SCREENSHOTS;
    if (folder !== undefined) {
      mkdirSync(folder, { recursive: true });
      await screenshotWindow(app.xsession, window!, join(folder, 'webkit-undo-800x600.png'));
    }
  });

  test('undo every step back, in the line by Ctrl+Z and by the control', async () => {
    for (let step = places.length - 2; step >= 0; step--) {
      if (step % 2 === 0) {
        await session.click(await session.find('#line'));
        await pressChord(session, CONTROL, 'z');
      } else {
        await clickButton(session, '[ Undo ]');
      }
      await waitForPlace(places[step]!);
    }
    expect(await disabled('Undo')).toBe(true);
    await session.click(await session.find('#line'));
    await pressChord(session, CONTROL, 'z');
    await waitForPlace(places[0]!);
  });

  test('redo to the end by Ctrl+Y, Ctrl+Shift+Z and the control; the export is the same', async () => {
    for (let step = 1; step < places.length; step++) {
      if (step % 3 === 0) await pressChord(session, CONTROL, 'y');
      else if (step % 3 === 1) await pressChord(session, CONTROL, SHIFT, 'z');
      else await clickButton(session, '[ Redo ]');
      await waitForPlace(places[step]!);
    }
    expect(await disabled('Redo')).toBe(true);
    const again = await exportAs('dialogue (1).npd');
    expect(again.equals(exported)).toBe(true);
  });

  test('an undo of typing in the middle of the line leaves the caret where the text changed', async () => {
    await session.click(await session.find('#line'));
    await session.execute(`document.querySelector('#line').setSelectionRange(5, 5); return 1;`);
    for (const key of ', now') await pressChord(session, key);
    await poll('the typed word', async () =>
      (await valueOf(session, '#line')) === 'Halt!, now Who goes there?' ? true : undefined,
    );
    await pressChord(session, CONTROL, 'z');
    await poll('the line as it was', async () =>
      (await valueOf(session, '#line')) === 'Halt! Who goes there?' ? true : undefined,
    );
    const caret = await session.execute<[number, number]>(
      `const line = document.querySelector('#line');
       return [line.selectionStart, document.activeElement === line ? 1 : 0];`,
    );
    expect(caret).toEqual([5, 1]);
  });
});
