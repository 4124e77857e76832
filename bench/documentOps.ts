// Two document operations with a large script open: deleting a node that 1,000 responses lead
// to, and pasting a 1,000-node branch (copied from the same dialogue by "[ Copy Branch ]", pasted
// by Ctrl+V outside a text field). For each: the longest time the page answered nothing (no frame
// and no 5 ms timer) from the key that starts it until a second after, and the time from that key
// to the frame that shows its notice. The same actions on a small script of the same run (a hub
// with one link, a one-node branch) are the floor the figures are set against. In headless
// Chromium, and with `host` in the real window (the automation build, driven through
// WebKitWebDriver under Xvfb). Build the page (and for `host` the automation build) first:
//   npx tsx bench/documentOps.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { KeyedMap, writeDialogueScript, type DialogueFile } from '../ui/document/index.ts';
import { automationBinary } from '../tests/window/support/binaries.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';
import { openAutomatedWindow, waitUntil as waitInPage } from './automatedWindow.ts';
import { openChromiumPage } from './chromiumPage.ts';
import { DRAWING_NOTE_SHOWN } from './openProbe.ts';

const [target = 'chromium', sizeArgument] = process.argv.slice(2);
if (target !== 'chromium' && target !== 'host') {
  throw new Error('usage: npx tsx bench/documentOps.ts [chromium|host] [nodes]');
}
const LARGE_SIZE = Number(sizeArgument ?? 20_000);
const LARGE_LINKS = 1_000;
const LARGE_BRANCH = 1_000;
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/**
 * A root "n0" with chains hanging off it, a node "hub" that `links` chain nodes lead to, and a
 * branch of `branch` nodes in a chain "b0" -> "b1" -> ... that only the root leads to.
 */
function opsDocument(size: number, links: number, branch: number): DialogueFile {
  const option = (id: string, linkto: string) => ({
    id,
    playertext: `To ${linkto}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  });
  const rest = size - branch - 1;
  const chains = Math.max(1, Math.min(19, rest - 1));
  const nodes = Array.from({ length: rest }, (_, i) => {
    const targets = i === 0 ? Array.from({ length: chains }, (_, c) => c + 1) : [i + chains];
    const options = targets.filter((t) => t < rest).map((t, k) => option(`o${i}_${k}`, `n${t}`));
    if (i === 0) options.unshift(option('to_branch', 'b0'), option('to_hub', 'hub'));
    if (i > 0 && i <= links) options.push(option(`h${i}`, 'hub'));
    return { id: `n${i}`, line: `Line ${i}.`, notes: '', is_wtg: false, options };
  });
  nodes.push({ id: 'hub', line: 'All roads meet here.', notes: '', is_wtg: false, options: [] });
  for (let i = 0; i < branch; i++) {
    const options = i + 1 < branch ? [option(`bo${i}`, `b${i + 1}`)] : [];
    nodes.push({ id: `b${i}`, line: `Branch ${i}.`, notes: '', is_wtg: false, options });
  }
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
  if (window.kvxOps) return;
  let s = { running: false };
  const tick = () => {
    const now = performance.now();
    if (s.last !== undefined && now - s.last > s.gap) s.gap = now - s.last;
    s.last = now;
  };
  const frame = () => { if (s.running) { tick(); requestAnimationFrame(frame); } };
  const timer = () => { if (s.running) { tick(); setTimeout(timer, 5); } };
  document.addEventListener('keydown', (event) => {
    if (s.running && s.start === undefined) s.start = event.timeStamp;
  }, true);
  new MutationObserver(() => {
    if (!s.running || s.start === undefined || s.shown !== undefined) return;
    const text = document.querySelector('.page-notice-text')?.textContent ?? '';
    if (!text.startsWith(s.notice)) return;
    const start = s.start;
    s.shown = -1;
    kvxAfterFrame(() => { s.shown = performance.now() - start; });
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  window.kvxOps = {
    begin(notice) {
      s = { running: true, gap: 0, last: undefined, start: undefined, shown: undefined, notice };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    end() { s.running = false; return { shown: s.shown ?? -1, gap: s.gap }; },
  };
})()`;

interface Figures {
  /** Key to the frame showing the operation's notice; -1 when it never showed. */
  shown: number;
  gap: number;
}

interface App {
  run<T>(body: string): Promise<T>;
  pick(path: string): Promise<void>;
  press(key: string, chord?: 'Control'): Promise<void>;
  focus(selector: string): Promise<void>;
  close(): Promise<void>;
}

async function startChromium(): Promise<App> {
  const { page, close } = await openChromiumPage();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.locator('.menu-button').first().waitFor();
  return {
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    pick: (path) => page.locator('input[type="file"]').first().setInputFiles(path),
    press: (key, chord) => page.keyboard.press(chord === undefined ? key : `${chord}+${key}`),
    focus: (selector) => page.locator(selector).first().focus(),
    close,
  };
}

const WEBDRIVER_KEYS: Record<string, string> = { Enter: '\uE007', Control: '\uE009' };

async function startWindow(): Promise<App> {
  const { session, close } = await openAutomatedWindow(automationBinary);
  const key = (value: string) => WEBDRIVER_KEYS[value] ?? value;
  return {
    run: (body) => session.execute(body),
    pick: async (path) => session.sendKeys(await session.find('input[type="file"]'), path),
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
// The notice of an operation; "none" for one that gives no notice.
const noticeStarts = (text: string) =>
  `(document.querySelector('.page-notice-text')?.textContent ?? '').startsWith(${JSON.stringify(text)})`;
const buttonNamed = (name: string) =>
  `[...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === ${JSON.stringify(name)})`;

async function clickNamed(app: App, name: string) {
  await app.run(`${buttonNamed(name)}.click();`);
}

async function measure(
  app: App,
  notice: string,
  steps: () => Promise<void>,
  done = noticeStarts(notice),
): Promise<Figures> {
  await app.run(`window.kvxOps.begin(${JSON.stringify(notice)});`);
  await steps();
  await waitUntil(app, done, `the end of "${notice}"`);
  await pause(1000);
  return app.run<Figures>('return window.kvxOps.end();');
}

interface Run {
  add: Figures;
  paste: Figures;
  remove: Figures;
}

async function runOps(app: App, file: DialogueFile, folder: string): Promise<Run> {
  const path = join(folder, `ops-${file.tree.size}.npd`);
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

  // For reference, a change the editor always had: "Add Response" at the root.
  const responses = `document.querySelectorAll('.option-card').length`;
  const before = await app.run<number>(`return ${responses};`);
  await app.focus('.editor-section > .button');
  const add = await measure(
    app,
    'none',
    () => app.press('Enter'),
    `${responses} === ${before + 1}`,
  );

  // Copy the branch at its first node, then back at the root paste it by Ctrl+V.
  await clickNamed(app, 'JUMP TO: b0');
  await waitUntil(app, titleIs('b0'), 'the branch');
  await app.focus('.node-actions button:nth-of-type(3)');
  await app.press('Enter');
  await waitUntil(app, noticeStarts('Copied the branch'), 'the copy');
  await clickNamed(app, 'Back');
  await waitUntil(app, titleIs('n0'), 'the root');
  await pause(1000);
  await app.run('document.activeElement?.blur();');
  const paste = await measure(app, 'Pasted', () => app.press('v', 'Control'));

  await clickNamed(app, 'JUMP TO: hub');
  await waitUntil(app, titleIs('hub'), 'the hub');
  await pause(1000);
  await app.focus('.node-actions button');
  const remove = await measure(app, 'Deleted node', () => app.press('Enter'));
  await waitUntil(app, titleIs('n0'), 'the root after the delete');
  return { add, paste, remove };
}

function printTable(title: string, small: Run, large: Run) {
  const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(16)).join(''));
  console.log(title);
  row(['', 'key->shown', '', '', 'longest gap', '', '']);
  row(['action', 'small', `${LARGE_SIZE}`, 'ratio', 'small', `${LARGE_SIZE}`, 'ratio']);
  const names: [keyof Run, string][] = [
    ['add', 'add response'],
    ['remove', `delete (${LARGE_LINKS} in)`],
    ['paste', `paste ${LARGE_BRANCH}`],
  ];
  for (const [key, name] of names) {
    const a = small[key];
    const b = large[key];
    row([
      name,
      a.shown.toFixed(1),
      b.shown.toFixed(1),
      `${(b.shown / a.shown).toFixed(2)}x`,
      a.gap.toFixed(0),
      b.gap.toFixed(0),
      `${(b.gap / a.gap).toFixed(2)}x`,
    ]);
  }
  console.log(
    'key->shown: from the key to the frame that shows the notice (add response: -1, it has none); longest gap: the longest time ' +
      'without a frame or a 5 ms timer, from the key to 1 s after the notice; the small script has ' +
      'a hub with one link and a one-node branch; milliseconds',
  );
}

const folder = await mkdtemp(join(tmpdir(), 'kvx-ops-'));
try {
  const runs: Run[] = [];
  const documents = [opsDocument(4, 1, 1), opsDocument(LARGE_SIZE, LARGE_LINKS, LARGE_BRANCH)];
  for (const file of documents) {
    const app = target === 'chromium' ? await startChromium() : await startWindow();
    try {
      runs.push(await runOps(app, file, folder));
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
