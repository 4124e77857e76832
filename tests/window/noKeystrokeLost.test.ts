import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import {
  clickButton,
  openStartPage,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { poll } from './support/poll.ts';
import type { Session } from './support/webdriver.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import { windowGeometry, windowsTitled, x } from './support/x11.ts';

// Typing as fast as X input goes and a click at once: every character typed before the click
// belongs to the line it was typed into, whatever the click does (open the rename form, jump
// to another node, export, make another node current from the chart).

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const LINE = 'He still owes me a drink';

let app: AutomatedApp;
let session: Session;
let appWindow: string;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  session = app.session;
  appWindow = (await windowsTitled(app.xsession, WINDOW_TITLE))[0]!;
  await openStartPage(session);
  await clickButton(session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(session, 'root');
  await clickButton(session, 'Add Response');
});

afterAll(() => app?.close());

/**
 * Types `text` and clicks the middle of `target` straight after, as X input (1 ms a key). WebKitWebDriver's own typing cannot show the fault: it waits until the page has
 * handled each key before it sends the next event, the click included.
 */
async function typeThenClick(text: string, target: string): Promise<void> {
  const [dx, dy] = await session.execute<[number, number]>(
    `const box = arguments[0];
     // The line and the target in sight together: typing brings the line into view.
     document.querySelector('#line').scrollIntoView({ block: 'start' });
     box.scrollIntoView({ block: 'nearest' });
     const r = box.getBoundingClientRect();
     const x = Math.round(r.left + r.width / 2), y = Math.round(r.top + r.height / 2);
     const hit = document.elementFromPoint(x, y);
     if (hit === null || !box.contains(hit)) throw new Error('covered at ' + x + ',' + y + ' by ' + (hit && hit.outerHTML.slice(0, 200)));
     return [x, y];`,
    [{ [ELEMENT_KEY]: target }],
  );
  const area = await windowGeometry(app.xsession, appWindow);
  await x(app.xsession, 'xdotool', ['windowactivate', '--sync', appWindow]);
  // Three runs back to back: "type" takes every word after it as text to type.
  await x(app.xsession, 'xdotool', ['type', '--delay', '1', text]);
  await x(app.xsession, 'xdotool', ['mousemove', String(area.x + dx), String(area.y + dy)]);
  await x(app.xsession, 'xdotool', ['click', '1']);
}

/** An empty NPC line with the keyboard in it. */
async function emptyLine(): Promise<void> {
  const line = await session.find('#line');
  await session.clear(line);
  await session.click(line);
}

const lineValue = () => valueOf(session, '#line');

describe('typing fast and clicking at once keeps every character in the line', () => {
  test('"[ Rename ]"', async () => {
    await emptyLine();
    await typeThenClick(LINE, await session.find('.rename-button'));
    await poll('the rename form', async () =>
      (await session.textOf('.rename-form label')) === 'New node name' ? true : undefined,
    );
    // The late keys must not have gone into the new name either.
    expect(await valueOf(session, '.rename-form input')).toBe('root');
    expect(await lineValue()).toBe(LINE);
    await clickButton(session, 'Cancel');
  });

  test('"JUMP TO: "', async () => {
    await emptyLine();
    const jump = await session.find('.option-card .jump-button');
    const target = (await session.textOf('.option-card .jump-button'))!.replace('JUMP TO: ', '');
    await typeThenClick(LINE, jump);
    await waitForEditorAt(session, target);
    expect(await lineValue()).toBe('...');
    await session.click(await session.find('button[aria-label="Back"]'));
    await waitForEditorAt(session, 'root');
    expect(await lineValue()).toBe(LINE);
  });

  test('"[ Export .npd ]"', async () => {
    const saved = join(app.home.downloads, 'dialogue.npd');
    rmSync(saved, { force: true });
    await emptyLine();
    await typeThenClick(LINE, await session.findButton('[ Export .npd ]'));
    await poll('the export', () =>
      existsSync(saved) && readFileSync(saved).length > 0 ? true : undefined,
    );
    expect(readFileSync(saved, 'utf8')).toContain(`NPCText "${LINE}"`);
    expect(await lineValue()).toBe(LINE);
  });

  test('a box of the chart', async () => {
    const target = (await session.textOf('.option-card .jump-button'))!.replace('JUMP TO: ', '');
    await emptyLine();
    await waitForText(session, `.flow-node[aria-label*="ID: ${target}"] .node-line`, '...');
    await typeThenClick(LINE, await session.find(`.flow-node[aria-label*="ID: ${target}"]`));
    await waitForEditorAt(session, target);
    expect(await lineValue()).toBe('...');
    await session.click(await session.find('button[aria-label="Back"]'));
    await waitForEditorAt(session, 'root');
    expect(await lineValue()).toBe(LINE);
  });
});
