// The test setup's start list with a large script open: the filter typed into a key at a time.
// For each key, the time from the key press to the next painted frame; and the longest time the
// page answered nothing (no frame and no 5 ms timer) while typing. A 20-node script measured in
// the same run is the floor. In headless Chromium, and with `host` in the real window (the
// automation build, driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/startList.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { KeyedMap, writeDialogueScript, type DialogueFile } from '../ui/document/index.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { median } from './typingProbe.ts';

const [target = 'chromium', sizeArgument] = process.argv.slice(2);
if (target !== 'chromium' && target !== 'host') {
  throw new Error('usage: npx tsx bench/startList.ts [chromium|host] [nodes]');
}
const LARGE_SIZE = Number(sizeArgument ?? 20_000);
const SMALL_SIZE = 20;
// Narrowing word by word, then a correction that widens the list again.
const TYPED = 'w1234 ash';
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

function chainDocument(size: number): DialogueFile {
  const nodes = Array.from({ length: size }, (_, i) => ({
    id: `n${i}`,
    line: `Line w${i}: ash drifts over the road.`,
    notes: '',
    is_wtg: false,
    options:
      i + 1 < size
        ? [
            {
              id: `o${i}`,
              playertext: 'On.',
              linkto: `n${i + 1}`,
              intcheck: 4,
              reaction: 'REACTION_NEUTRAL',
              notes: '',
            },
          ]
        : [],
  }));
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
    rootId: 'n0',
  };
}

// Kept as text: the bench runner's transform would add helpers the page lacks.
const PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  for (const lines of document.querySelectorAll('.scanline-effect'))
    lines.style.setProperty('display', 'none', 'important');
  if (window.kvxList) return;
  let s = { running: false };
  const tick = () => {
    const now = performance.now();
    if (s.last !== undefined && now - s.last > s.gap) s.gap = now - s.last;
    s.last = now;
  };
  const frame = () => { if (s.running) { tick(); requestAnimationFrame(frame); } };
  const timer = () => { if (s.running) { tick(); setTimeout(timer, 5); } };
  document.addEventListener('keydown', (event) => {
    if (!s.running) return;
    const start = event.timeStamp;
    kvxAfterFrame(() => s.painted.push(performance.now() - start));
  }, true);
  window.kvxList = {
    begin() {
      s = { running: true, gap: 0, last: undefined, painted: [] };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    end() { s.running = false; return { painted: s.painted, gap: s.gap }; },
  };
})()`;

interface Figures {
  painted: number[];
  gap: number;
}

interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  press(key: string): Promise<void>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  await page.locator('.menu-button').first().waitFor();
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    press: (key) => page.keyboard.press(key === ' ' ? 'Space' : key),
    close,
  };
}

async function startWindow(): Promise<App> {
  const { session, close } = await openAutomatedWindow(automationBinary);
  const BACKSPACE = '\uE003';
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    press: async (value) => {
      const key = value === 'Backspace' ? BACKSPACE : value;
      await session.command('POST', '/actions', {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: [
              { type: 'keyDown', value: key },
              { type: 'keyUp', value: key },
            ],
          },
        ],
      });
      await session.command('DELETE', '/actions');
    },
    close,
  };
}

const waitUntil = (app: App, check: string, what: string, timeoutMs = 300_000) =>
  waitInPage((body) => app.run<boolean>(body), check, what, {
    timeoutMs,
    intervalMs: 50,
    askAgainOnError: true,
  });

async function measureTyping(app: App, file: DialogueFile, folder: string): Promise<Figures> {
  const path = join(folder, `list-${file.tree.size}.npd`);
  await writeFile(path, writeDialogueScript(file));
  await app.pick(path);
  await waitUntil(
    app,
    `document.querySelector('.dialogue-editor h3')?.textContent === 'Node: n0'`,
    'the editor',
  );
  await app.run(
    `[...document.querySelectorAll('.toolbar-button')].find((b) => b.textContent.includes('Test Dialogue')).click();`,
  );
  await waitUntil(
    app,
    `document.activeElement?.matches('.node-list-filter input') === true`,
    'the start list',
  );
  await app.run(PROBE);
  await pause(500);
  await app.run('window.kvxList.begin();');
  for (const key of [...TYPED, 'Backspace', 'Backspace', 'Backspace']) {
    await app.press(key);
    await pause(80);
  }
  await pause(500);
  const figures = await app.run<Figures>('return window.kvxList.end();');
  const shown = await app.run<string>(
    `return document.querySelector('.node-list-count')?.textContent ?? '';`,
  );
  console.log(`${file.tree.size} nodes: the list ends at "${shown}"`);
  return figures;
}

const folder = await mkdtemp(join(tmpdir(), 'kvx-start-list-'));
try {
  const runs: Figures[] = [];
  for (const size of [SMALL_SIZE, LARGE_SIZE]) {
    const app = target === 'chromium' ? await startChromium() : await startWindow();
    try {
      runs.push(await measureTyping(app, chainDocument(size), folder));
    } finally {
      await app.close();
    }
  }
  const [small, large] = runs as [Figures, Figures];
  const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(16)).join(''));
  console.log(
    target === 'chromium'
      ? 'Headless Chromium, 800 x 600'
      : 'The real window (automation build), 800 x 600',
  );
  row(['', `${SMALL_SIZE} nodes`, `${LARGE_SIZE} nodes`, 'ratio']);
  const line = (name: string, a: number, b: number) =>
    row([name, a.toFixed(1), b.toFixed(1), `${(b / a).toFixed(2)}x`]);
  line('key->frame med', median(small.painted), median(large.painted));
  line('key->frame max', Math.max(...small.painted), Math.max(...large.painted));
  line('longest gap', small.gap, large.gap);
  console.log(
    `${TYPED.length + 3} keys into the start list's filter ("${TYPED}", then 3 Backspaces), one each 80 ms; ` +
      'key->frame: from the key press to the next painted frame; longest gap: the longest time without ' +
      'a frame or a 5 ms timer while typing; one frame is 16.7 ms; milliseconds',
  );
} finally {
  await rm(folder, { recursive: true, force: true });
}
