/**
 * Screenshots of every view in the real window, as the X server shows it (compositing, blur and
 * the scanlines included), at each size given. For looking at the page in WebKit and for the
 * pictures in docs/.
 *
 *   npx tsx tests/window/screenshots.ts <folder> [800x600 1600x1000 ...]
 *
 * Uses the automation build (KVX_AUTOMATION_BINARY, default build-automation/kvx-novaro), with an
 * empty API key and no network. Files are named <size>-<view>.png.
 */
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { automationBinary, requireBinary, WINDOW_TITLE } from './support/binaries.ts';
import { makeTestHome } from './support/home.ts';
import {
  clickButton,
  openStartPage,
  pickFile,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { poll } from './support/poll.ts';
import { stopAll } from './support/processes.ts';
import { CHECKPOINT_SCRIPT } from './support/sampleDialogue.ts';
import { Session, startDriver } from './support/webdriver.ts';
import {
  screenshotWindow,
  startXSession,
  windowGeometry,
  windowsTitled,
  x,
  type XSession,
} from './support/x11.ts';

const [folderArgument, ...sizeArguments] = process.argv.slice(2);
if (folderArgument === undefined) {
  console.error('usage: npx tsx tests/window/screenshots.ts <folder> [WIDTHxHEIGHT ...]');
  process.exit(2);
}
const folder = resolve(folderArgument);
const sizes = (sizeArguments.length > 0 ? sizeArguments : ['800x600', '1600x1000']).map((text) => {
  const match = /^(\d+)x(\d+)$/.exec(text);
  if (!match) throw new Error(`not a size: ${text}`);
  return { name: text, width: Number(match[1]), height: Number(match[2]) };
});

const ENTER = '\uE007';
const ESCAPE = '\uE00C';
const CONTROL = '\uE009';

const settle = (ms = 700) => new Promise((resolveWait) => setTimeout(resolveWait, ms));

async function resizeWindow(xs: XSession, id: string, width: number, height: number) {
  await x(xs, 'xdotool', ['windowsize', '--sync', id, String(width), String(height)]);
  await poll(`the window at ${width} x ${height}`, async () => {
    const area = await windowGeometry(xs, id);
    return area.width === width && area.height === height ? true : undefined;
  });
}

async function main(): Promise<void> {
  requireBinary(automationBinary);
  mkdirSync(folder, { recursive: true });
  const home = makeTestHome();
  const script = join(home.home, 'checkpoint.npd');
  writeFileSync(script, CHECKPOINT_SCRIPT);
  const broken = join(home.home, 'broken.npd');
  writeFileSync(broken, 'NPCName "Nobody"\n');

  const width = Math.max(...sizes.map((size) => size.width)) + 100;
  const height = Math.max(...sizes.map((size) => size.height)) + 100;
  const xs = await startXSession({ screen: `${width}x${height}x24` });
  try {
    const driver = await startDriver({ ...xs.env, ...home.env, API_KEY: '' });
    const session = await Session.create(driver, automationBinary, ['--automation']);
    const windowId = await poll(
      'the window',
      async () => (await windowsTitled(xs, WINDOW_TITLE))[0],
    );

    for (const size of sizes) {
      await resizeWindow(xs, windowId, size.width, size.height);
      const shoot = async (view: string) => {
        await settle();
        const file = join(folder, `${size.name}-${view}.png`);
        await screenshotWindow(xs, windowId, file);
        console.log(file);
      };

      await openStartPage(session);
      await shoot('front-page');
      for (const [caption, view, title] of [
        ['[ NEWS & UPDATES ]', 'news', 'News & Updates'],
        ['[ CHANGELOG ]', 'changelog', 'Version Changelog'],
        ['[ DOWNLOADS ]', 'downloads', 'Downloads'],
      ] as const) {
        await clickButton(session, caption);
        await waitForText(session, '.page-header h3', title);
        await shoot(view);
        await clickButton(session, 'Main Menu');
      }

      await clickButton(session, '[ NEW DIALOGUE ]');
      await waitForEditorAt(session, 'root');
      await shoot('editor-new');

      await pickFile(session, script);
      await waitForText(session, '.stats-grid span:nth-child(2)', 'Sergeant Vell');
      await session.click(
        await session.find('.flow-node[aria-label$="ID: papers"] rect.node-rect'),
      );
      await waitForEditorAt(session, 'papers');
      await shoot('editor');

      await session.click(await session.find('button[title="Suggest Reply with AI"]'));
      await waitForText(session, '.editor-message', 'Failed to get suggestion from Gemini API.');
      await shoot('editor-ai-failed');

      // The writer's tools, each open.
      await clickButton(session, 'Link Response');
      await session.sendKeys(await session.find('.node-picker-field'), 'a');
      await shoot('editor-link-response');
      await session.sendKeys(await session.find('.node-picker-field'), ESCAPE);
      await clickButton(session, '[ Rename ]');
      const renameField = await session.find('.rename-form input');
      await session.clear(renameField);
      await session.sendKeys(renameField, 'warden' + ENTER);
      await waitForText(
        session,
        '.rename-problem',
        'The name "warden" is already used by another node.',
      );
      await shoot('editor-rename');
      await session.sendKeys(renameField, ESCAPE);
      await clickButton(session, '[ Edit Details ]');
      await shoot('editor-details');
      await clickButton(session, 'Cancel');
      await session.command('POST', '/actions', {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: [
              { type: 'keyDown', value: CONTROL },
              { type: 'keyDown', value: 'k' },
              { type: 'keyUp', value: 'k' },
              { type: 'keyUp', value: CONTROL },
            ],
          },
        ],
      });
      await session.sendKeys(await session.find('.find-dialog input'), 'ash');
      await shoot('editor-find');
      await session.sendKeys(await session.find('.find-dialog input'), ESCAPE);

      await clickButton(session, '[ Test Dialogue ]');
      await waitForText(session, '.overlay-container h3', 'Dialogue Test Setup');
      await session.click(await session.find('.node-list-item'));
      await shoot('test-setup');
      await clickButton(session, 'Start Test');
      await waitForText(session, '.player-view-npc-line .speaker', 'Sergeant Vell:');
      await shoot('player');
      await clickButton(session, 'Exit Test Mode');

      await pickFile(session, broken);
      await waitForText(
        session,
        '.error-message',
        'Failed to parse .npd file: Invalid or empty NPD file: No valid root node found.',
      );
      await shoot('front-page-import-error');
    }
    await session.close();
    await driver.close();
  } finally {
    await stopAll();
    await xs.close();
    home.remove();
  }
}

await main();
