// The typing figures of bench/typing.ts in the engine the product ships with, driven through
// WebKitWebDriver under a private X server: either WebKitGTK's MiniBrowser showing the page from
// a local server, or the real program (its automation build, which renders like the release
// build, the page built in). Key presses and clicks come from the driver as real input, and the
// page measures from the input event to the frame after it, as in the Chromium bench. Where the
// large chart is painted as one picture, the clicks go to boxes of the picture zoomed in until
// they are some 8 pixels wide (see chartAim.ts).
// Build the page (and for `host` the automation build) first, then run:
//   KVX_DIST=/tmp/kvx-me/dist npx vite build && KVX_DIST=/tmp/kvx-me/dist npx tsx bench/typingWebkit.ts
//   npx tsx bench/typingWebkit.ts host [nodes]     (default 10,000; KVX_AUTOMATION_BINARY picks the build)
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writeDialogueScript } from '../ui/document/index.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';
import { Session, startDriver } from '../tests/window/support/webdriver.ts';
import { automationBinary, requireBinary } from '../tests/window/support/binaries.ts';
import { START_PAGE } from '../tests/window/support/page.ts';
import {
  aimAtBox,
  boxCentres,
  CHART_DONE,
  clickTargets,
  type BoxCentres,
  type ChartDriver,
} from './chartAim.ts';
import { generateDocument } from './flowDocuments.ts';
import { INSTALL_PROBE, printTypingTable, type Figures } from './typingProbe.ts';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const [target = 'minibrowser', sizeArgument] = process.argv.slice(2);
if (target !== 'minibrowser' && target !== 'host')
  throw new Error(`usage: npx tsx bench/typingWebkit.ts [minibrowser|host] [nodes]`);
const LARGE_SIZE = Number(sizeArgument ?? (target === 'host' ? 10_000 : 5_000));
const KEY_PRESSES = 40;
const CLICKS = 20;
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function takeFigures(session: Session): Promise<Figures> {
  return session.execute<Figures>(
    'const f = window.kvxProbe; window.kvxProbe = { handled: [], painted: [] }; return f;',
  );
}

async function waitFor(session: Session, script: string, what: string, timeoutMs = 30_000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    // A page busy with a long frame (opening a large document) lets the call time out: ask again.
    if (await session.execute<boolean>(script).catch(() => false)) return;
    await pause(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** A script expression: true while node `id` is the current one. */
const isCurrent = (id: string) =>
  `document.querySelector('.dialogue-editor h3')?.textContent === ${JSON.stringify(`Node: ${id}`)}`;
const currentNodeIs = (id: string) => `return ${isCurrent(id)};`;

const driverOf = (session: Session): ChartDriver => ({
  run: (body) => session.execute(body),
  pressPlus: async () => {
    await session.command('POST', '/actions', {
      actions: [
        {
          type: 'key',
          id: 'keyboard',
          actions: [
            { type: 'keyDown', value: '+' },
            { type: 'keyUp', value: '+' },
          ],
        },
      ],
    });
  },
});

/** A real click, pressed and released on the middle of the box as drawn. */
async function clickBox(session: Session, centres: BoxCentres, id: string) {
  const [x, y] = await aimAtBox(driverOf(session), centres, id);
  await session.clickAt(x, y);
}

async function measureTyping(session: Session): Promise<Figures> {
  const line = await session.find('#line');
  await session.click(line);
  await takeFigures(session);
  for (let i = 0; i < KEY_PRESSES; i++) {
    await session.sendKeys(line, 'x');
    await pause(60);
  }
  return takeFigures(session);
}

async function measureClicks(
  session: Session,
  centres: BoxCentres,
  ids: readonly [string, string],
): Promise<Figures> {
  await takeFigures(session);
  for (let i = 0; i < CLICKS; i++) {
    const id = ids[i % 2]!;
    await clickBox(session, centres, id);
    await waitFor(session, currentNodeIs(id), `node ${id}`);
    await pause(60);
  }
  return takeFigures(session);
}

/** A private X server; it reports the display number it picked on its standard output. */
async function startXServer() {
  const server = spawn(
    'Xvfb',
    ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    {
      stdio: ['ignore', 'pipe', 'ignore'],
    },
  );
  const display = await new Promise<string>((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      const number = /^(\d+)\n/.exec(text)?.[1];
      if (number !== undefined) resolve(`:${number}`);
    });
    server.on('exit', () => reject(new Error('Xvfb ended before reporting a display')));
  });
  const env: NodeJS.ProcessEnv = { ...process.env, DISPLAY: display };
  delete env.WAYLAND_DISPLAY;
  return { env, close: () => server.kill() };
}

async function main() {
  const folder = await mkdtemp(join(tmpdir(), 'kvx-typing-'));
  const largeFile = join(folder, 'generated.npd');
  const file = generateDocument('branching chains', LARGE_SIZE);
  await writeFile(largeFile, writeDialogueScript(file));
  const centres = boxCentres(file);
  const server =
    target === 'host' ? undefined : await startPageServer(process.env.KVX_DIST ?? 'dist');
  const x = await startXServer();
  // The program gets an empty key and a home of its own, as in the window tests.
  const home = await mkdtemp(join(tmpdir(), 'kvx-typing-home-'));
  const driver = await startDriver({ ...x.env, HOME: home, API_KEY: '' });
  const binary = target === 'host' ? requireBinary(automationBinary) : MINIBROWSER;
  const session = await Session.create(driver, binary, ['--automation']);
  try {
    await session.command('POST', '/window/rect', { width: 800, height: 600 });
    await session.navigate(server?.url ?? START_PAGE);
    await waitFor(session, 'return document.querySelector(".menu-button") !== null;', 'the menu');
    await session.click(await session.findButton('[ NEW DIALOGUE ]'));
    await waitFor(session, currentNodeIs('root'), 'the editor');
    await session.execute(INSTALL_PROBE);
    const smallTyping = await measureTyping(session);
    await waitFor(
      session,
      "return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Add Response');",
      'the Add Response button',
    );
    const add = await session.findButton('Add Response');
    for (let i = 0; i < 2; i++) await session.click(add);
    const leaves = await session.execute<string[]>(
      "return [...document.querySelectorAll('g.flow-node')].slice(1).map((g) => g.getAttribute('aria-label').split('ID: ').pop());",
    );
    const smallClicks = await measureClicks(session, centres, [leaves[0]!, leaves[1]!]);

    await session.click(await session.findButton('[ Main Menu ]'));
    await session.sendKeys(await session.find('input[type="file"]'), largeFile);
    // The chart complete: every box drawn, or the picture in place.
    await waitFor(
      session,
      `return ${isCurrent('n0')} && ${CHART_DONE} &&
        [0, ${LARGE_SIZE}].includes(document.querySelectorAll('g.flow-node').length);`,
      'the large document',
      300_000,
    );
    await session.execute(INSTALL_PROBE);
    const targets = await clickTargets(driverOf(session), centres, [
      `n${Math.floor(LARGE_SIZE * 0.51)}`,
      `n${LARGE_SIZE - 1}`,
    ]);
    const largeClicks = await measureClicks(session, centres, targets);
    const largeTyping = await measureTyping(session);

    printTypingTable(
      target === 'host'
        ? `${binary} at 800 x 600, median milliseconds from the input event`
        : 'WebKitGTK MiniBrowser, median milliseconds from the input event',
      LARGE_SIZE,
      { typing: smallTyping, clicks: smallClicks },
      { typing: largeTyping, clicks: largeClicks },
    );
  } finally {
    await session.close().catch(() => undefined);
    await driver.close();
    x.close();
    await server?.close();
    await rm(home, { recursive: true, force: true });
  }
}

await main();
