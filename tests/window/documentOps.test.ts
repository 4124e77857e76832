import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import {
  clickButton,
  openStartPage,
  pressChord,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { poll } from './support/poll.ts';
import type { Session } from './support/webdriver.ts';

// Copy a branch in one dialogue and paste it into a new one, in the real window (WebKitGTK) at
// 800 x 600: by "[ Paste Branch ]", which reads the system clipboard, and by Ctrl+V outside a
// text field, which takes the text the paste brings. The steps share the window and run in order.

const CONTROL = '\uE009';

let app: AutomatedApp;
let session: Session;
let childId = '';

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  ({ session } = app);
});

afterAll(() => app?.close());

const notice = '.page-notice-text';

/**
 * Puts `text` on the system clipboard from another program, as a text editor would. Under the
 * MIME type GTK programs offer text as: WebKitGTK's clipboard read finds nothing in a clipboard
 * that holds only UTF8_STRING (xclip's default).
 */
async function copyElsewhere(text: string): Promise<void> {
  const xclip = spawn(
    'xclip',
    ['-selection', 'clipboard', '-t', 'text/plain;charset=utf-8', '-i'],
    {
      env: app.xsession.env,
      stdio: ['pipe', 'ignore', 'ignore'],
    },
  );
  xclip.stdin.end(text);
  // It goes on serving the selection in a process of its own; the one started ends at once.
  await once(xclip, 'exit');
}

const OTHER_SCRIPT = `NPCName "Smith"

Node "forge"
notes ""
is_wtg = false
{
NPCText "The forge is hot."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "Bye." linkto "elsewhere"  notes ""
              }
}
`;
const nodeCount = () =>
  session.execute<string>(
    `return [...document.querySelectorAll('.stats-grid span')]
       .find((span) => span.textContent === 'Nodes').nextElementSibling.textContent;`,
  );

describe('copy and paste of a branch, in the real window', () => {
  test('a branch is copied to the system clipboard', async () => {
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    await clickButton(session, 'Add Response');
    const jump = await session.textOf('.option-card .jump-button');
    childId = (jump ?? '').replace('JUMP TO: ', '');
    await clickButton(session, `JUMP TO: ${childId}`);
    await waitForEditorAt(session, childId);
    await clickButton(session, '[ Copy Branch ]');
    await waitForText(session, notice, `Copied the branch of "${childId}" (1 node).`);
  });

  test('"[ Paste Branch ]" in a new dialogue brings it in', async () => {
    await clickButton(session, '[ New ]');
    await waitForEditorAt(session, 'root');
    await clickButton(session, '[ Paste Branch ]');
    await waitForText(session, notice, 'Pasted 1 node under "root".');
    expect(await nodeCount()).toBe('2');
    expect(await session.textOf('.option-card .jump-button')).toBe(`JUMP TO: ${childId}`);
    // For looking at the controls in WebKit: KVX_SCREENSHOT_DIR=<folder>.
    const folder = process.env.KVX_SCREENSHOT_DIR;
    if (folder !== undefined) {
      const png = (await session.command('GET', '/screenshot')) as string;
      writeFileSync(join(folder, 'window-documentOps-pasted.png'), Buffer.from(png, 'base64'));
    }
  });

  test('Ctrl+V outside a text field pastes it again under a free name', async () => {
    await session.execute('document.activeElement.blur();');
    await pressChord(session, CONTROL, 'v');
    // The notice reads as the last one did: the count tells the paste came.
    await poll('the second paste', async () => ((await nodeCount()) === '3' ? true : undefined));
    await waitForText(session, notice, 'Pasted 1 node under "root".');
    const targets = await session.execute<string[]>(
      `return [...document.querySelectorAll('.option-card .jump-button')]
         .map((button) => button.textContent.replace('JUMP TO: ', ''));`,
    );
    expect(targets).toEqual([childId, `${childId} copy`]);
  });

  test('a script copied in another program is pasted by the button, and by Ctrl+V', async () => {
    await copyElsewhere(OTHER_SCRIPT);
    await clickButton(session, '[ Paste Branch ]');
    await waitForText(
      session,
      notice,
      'Pasted 1 node under "root"; 1 placeholder made for links to nodes the text does not hold.',
    );
    expect(await nodeCount()).toBe('5');
    await session.execute('document.activeElement.blur();');
    await pressChord(session, CONTROL, 'v');
    await waitForText(session, notice, 'Pasted 1 node under "root".');
    expect(await nodeCount()).toBe('6');
  });

  test('a read the writer did not start is refused, and nothing is pasted', async () => {
    await copyElsewhere(OTHER_SCRIPT);
    const outcome = await session.execute<string>(
      `return navigator.clipboard.readText().then(() => 'read', (error) => error.name);`,
    );
    expect(outcome).toBe('NotAllowedError');
    expect(await nodeCount()).toBe('6');
  });
});
