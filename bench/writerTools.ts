// The writer's tools with a large script open: the find box (Ctrl+K, then a key at a time),
// Link Response's list (opened, then a key at a time) and the rename of a node that 1,000
// responses lead to. For each: the time from the key press to the next painted frame, and the
// longest time the page answered nothing (no frame and no timer) from the first key of the
// action until a second after its last. The same actions on a 20-node script, measured in the
// same run, are the floor the figures are set against. In headless Chromium, and with `host`
// in the real window (the automation build, driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/writerTools.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { KeyedMap, writeDialogueScript, type DialogueFile } from '../ui/document/index.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { DRAWING_NOTE_SHOWN } from './openProbe.ts';
import { median } from './typingProbe.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';

const [target = 'chromium', sizeArgument] = process.argv.slice(2);
if (target !== 'chromium' && target !== 'host') {
  throw new Error('usage: npx tsx bench/writerTools.ts [chromium|host] [nodes]');
}
const LARGE_SIZE = Number(sizeArgument ?? 20_000);
const SMALL_SIZE = 20;
const HUB_LINKS = 1_000;
const TYPED = 'w1234: ash';
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/**
 * A root with chains hanging off it, every line with a word of its own ("w<number>"), and a
 * node "hub" that up to HUB_LINKS of the chain nodes lead to as well.
 */
function toolsDocument(size: number): DialogueFile {
  const chains = Math.max(1, Math.min(19, size - 2));
  const links = Math.min(HUB_LINKS, size - 2);
  const option = (id: string, linkto: string) => ({
    id,
    playertext: `To ${linkto}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  });
  const nodes = Array.from({ length: size - 1 }, (_, i) => {
    const targets = i === 0 ? Array.from({ length: chains }, (_, c) => c + 1) : [i + chains];
    const options = targets
      .filter((t) => t < size - 1)
      .map((t, k) => option(`o${i}_${k}`, `n${t}`));
    if (i > 0 && i <= links) options.push(option(`h${i}`, 'hub'));
    return {
      id: `n${i}`,
      line: `Line w${i}: ash drifts over the road.`,
      notes: '',
      is_wtg: false,
      options,
    };
  });
  nodes.push({ id: 'hub', line: 'All roads meet here.', notes: '', is_wtg: false, options: [] });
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
  if (window.kvxTools) return;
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
  window.kvxTools = {
    begin() {
      s = { running: true, gap: 0, last: undefined, painted: [] };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    end() { s.running = false; return { painted: s.painted, gap: s.gap }; },
  };
})()`;

interface ActionFigures {
  painted: number[];
  gap: number;
}

/** What the bench needs of one running page. */
interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  /** Presses keys into the focused element: a chord when `chord` is set. */
  press(key: string, chord?: 'Control'): Promise<void>;
  focus(selector: string): Promise<void>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  await page.locator('.menu-button').first().waitFor();
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    press: (key, chord) => page.keyboard.press(chord === undefined ? key : `${chord}+${key}`),
    focus: (selector) => page.locator(selector).first().focus(),
    close,
  };
}

const WEBDRIVER_KEYS: Record<string, string> = {
  Enter: '\uE007',
  Escape: '\uE00C',
  Control: '\uE009',
  ArrowDown: '\uE015',
};

async function startWindow(): Promise<App> {
  const { session, close } = await openAutomatedWindow(automationBinary);
  const key = (value: string) => WEBDRIVER_KEYS[value] ?? value;
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
    // Real key input into whatever has the focus, as a writer's keyboard gives it.
    press: async (value, chord) => {
      const keys = chord === undefined ? [key(value)] : [key(chord), key(value)];
      const actions = [
        ...keys.map((k) => ({ type: 'keyDown', value: k })),
        ...[...keys].reverse().map((k) => ({ type: 'keyUp', value: k })),
      ];
      await session.command('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions }],
      });
      await session.command('DELETE', '/actions');
    },
    focus: async (selector) => {
      await session.execute('document.querySelector(arguments[0]).focus();', [selector]);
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

const titleIs = (id: string) =>
  `document.querySelector('.dialogue-editor h3')?.textContent === ${JSON.stringify(`Node: ${id}`)}`;

/** Runs `steps` between begin and end of the probe; each key meets an idle page. */
async function measure(app: App, steps: () => Promise<void>): Promise<ActionFigures> {
  await app.run('window.kvxTools.begin();');
  await steps();
  // Whatever the last key started (a relayout of the chart) is inside the gap too.
  await pause(1000);
  return app.run<ActionFigures>('return window.kvxTools.end();');
}

async function typeKeys(app: App, text: string) {
  for (const character of text) {
    await app.press(character === ' ' ? ' ' : character);
    await pause(80);
  }
}

interface Run {
  findOpen: ActionFigures;
  findTyping: ActionFigures;
  linkOpen: ActionFigures;
  linkTyping: ActionFigures;
  rename: ActionFigures;
}

async function runTools(app: App, file: DialogueFile, folder: string): Promise<Run> {
  const path = join(folder, `tools-${file.tree.size}.npd`);
  await writeFile(path, writeDialogueScript(file));
  await app.pick(path);
  await waitUntil(app, titleIs('n0'), 'the editor');
  await waitUntil(
    app,
    `!!document.querySelector('.visualizer-wrapper svg') && !document.querySelector('${DRAWING_NOTE_SHOWN}')`,
    'the chart',
  );
  await app.run(PROBE);
  await pause(500);

  await app.focus('#line');
  const findOpen = await measure(app, () => app.press('k', 'Control'));
  const findTyping = await measure(app, () => typeKeys(app, TYPED));
  await app.press('Escape');
  await waitUntil(app, `!document.querySelector('.find-dialog')`, 'the find box to close');

  await app.focus('.link-response-button');
  const linkOpen = await measure(app, () => app.press('Enter'));
  await waitUntil(app, `!!document.querySelector('.node-picker-field')`, 'the link list');
  const linkTyping = await measure(app, () => typeKeys(app, TYPED));
  await app.press('Escape');

  // To the hub by the find box, then its rename: the Enter that renames is what is measured.
  await app.press('k', 'Control');
  await waitUntil(app, `document.activeElement?.matches('.find-dialog input')`, 'the find box');
  await typeKeys(app, 'hub');
  await app.press('Enter');
  await waitUntil(app, titleIs('hub'), 'the hub');
  await pause(1000);
  await app.focus('.rename-button');
  await app.press('Enter');
  await waitUntil(app, `!!document.querySelector('.rename-form input')`, 'the rename field');
  await typeKeys(app, 'X');
  const rename = await measure(app, async () => {
    await app.press('Enter');
    await waitUntil(app, titleIs('X'), 'the renamed hub');
  });
  return { findOpen, findTyping, linkOpen, linkTyping, rename };
}

function printTable(title: string, small: Run, large: Run) {
  const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(14)).join(''));
  console.log(title);
  row(['', 'key->frame', '', '', 'longest gap', '', '']);
  row([
    'action',
    `${SMALL_SIZE} nodes`,
    `${LARGE_SIZE}`,
    'ratio',
    `${SMALL_SIZE} nodes`,
    `${LARGE_SIZE}`,
    'ratio',
  ]);
  const names: [keyof Run, string][] = [
    ['findOpen', 'find: Ctrl+K'],
    ['findTyping', 'find: typing'],
    ['linkOpen', 'link: open'],
    ['linkTyping', 'link: typing'],
    ['rename', 'rename: Enter'],
  ];
  for (const [key, name] of names) {
    const a = median(small[key].painted);
    const b = median(large[key].painted);
    row([
      name,
      a.toFixed(1),
      b.toFixed(1),
      `${(b / a).toFixed(2)}x`,
      small[key].gap.toFixed(0),
      large[key].gap.toFixed(0),
      `${(large[key].gap / small[key].gap).toFixed(2)}x`,
    ]);
  }
  console.log(
    `key->frame: median over the keys of the action (typing: ${TYPED.length} keys, one each 80 ms); ` +
      'longest gap: the longest time without a frame or a 5 ms timer, from the first key to 1 s after the last; ' +
      `the rename renames a node that ${HUB_LINKS} responses lead to (${SMALL_SIZE - 2} in the small script); milliseconds`,
  );
}

const folder = await mkdtemp(join(tmpdir(), 'kvx-tools-'));
try {
  const runs: Run[] = [];
  for (const size of [SMALL_SIZE, LARGE_SIZE]) {
    const app = target === 'chromium' ? await startChromium() : await startWindow();
    try {
      runs.push(await runTools(app, toolsDocument(size), folder));
    } finally {
      await app.close();
    }
  }
  printTable(
    target === 'chromium'
      ? 'Headless Chromium, 800 x 600'
      : 'The real window (automation build), 800 x 600',
    runs[0]!,
    runs[1]!,
  );
} finally {
  await rm(folder, { recursive: true, force: true });
}
