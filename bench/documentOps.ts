// Two document operations with a large script open: deleting a node that 1,000 responses lead
// to, and pasting a 1,000-node branch (copied from the same dialogue by "[ Copy Branch ]", pasted
// by Ctrl+V outside a text field). For each: the longest time the page answered nothing (no frame
// and no 5 ms timer) from the key that starts it until a second after, and the time from that key
// to the frame that shows its notice. The same actions on a small script of the same run (a hub
// with one link, a one-node branch) are the floor the figures are set against. In headless
// Chromium, and with `host` in the real window (the automation build, driven through
// WebKitWebDriver under Xvfb). Build the page (and for `host` the automation build) first:
//   npx tsx bench/documentOps.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { join } from 'node:path';
import type { DialogueFile } from '../ui/document/index.ts';
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';
import { printRow, ratio, targetTitle } from './figures.ts';
import { GAPS_SOURCE, HIDE_SCANLINES_SOURCE } from './pageProbes.ts';
import {
  benchArguments,
  inFreshApps,
  pause,
  openScript,
  startApp,
  titleIs,
  waitUntil,
  withFolder,
  type App,
} from './pageSession.ts';
import { dialogueOf, response } from './scriptParts.ts';

const { target, size: LARGE_SIZE } = benchArguments('bench/documentOps.ts');
const LARGE_LINKS = 1_000;
const LARGE_BRANCH = 1_000;

/**
 * A root "n0" with chains hanging off it, a node "hub" that `links` chain nodes lead to, and a
 * branch of `branch` nodes in a chain "b0" -> "b1" -> ... that only the root leads to.
 */
function opsDocument(size: number, links: number, branch: number): DialogueFile {
  const rest = size - branch - 1;
  const chains = Math.max(1, Math.min(19, rest - 1));
  const nodes = Array.from({ length: rest }, (_, i) => {
    const targets = i === 0 ? Array.from({ length: chains }, (_, c) => c + 1) : [i + chains];
    const options = targets.filter((t) => t < rest).map((t, k) => response(`o${i}_${k}`, `n${t}`));
    if (i === 0) options.unshift(response('to_branch', 'b0'), response('to_hub', 'hub'));
    if (i > 0 && i <= links) options.push(response(`h${i}`, 'hub'));
    return { id: `n${i}`, line: `Line ${i}.`, notes: '', is_wtg: false, options };
  });
  nodes.push({ id: 'hub', line: 'All roads meet here.', notes: '', is_wtg: false, options: [] });
  for (let i = 0; i < branch; i++) {
    const options = i + 1 < branch ? [response(`bo${i}`, `b${i + 1}`)] : [];
    nodes.push({ id: `b${i}`, line: `Branch ${i}.`, notes: '', is_wtg: false, options });
  }
  return dialogueOf(nodes);
}

// Kept as text: the bench runner's transform would add helpers the page lacks.
const PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  ${GAPS_SOURCE}
  ${HIDE_SCANLINES_SOURCE}
  if (window.kvxOps) return;
  let s = { running: false };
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
      s = { running: true, start: undefined, shown: undefined, notice };
      kvxGaps.start();
    },
    end() { s.running = false; return { shown: s.shown ?? -1, gap: kvxGaps.stop() }; },
  };
})()`;

interface Figures {
  /** Key to the frame showing the operation's notice; -1 when it never showed. */
  shown: number;
  gap: number;
}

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
  await openScript(app, path, file);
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
  const row = (cells: string[]) => printRow(cells, 16);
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
      ratio(a.shown, b.shown),
      a.gap.toFixed(0),
      b.gap.toFixed(0),
      ratio(a.gap, b.gap),
    ]);
  }
  console.log(
    'key->shown: from the key to the frame that shows the notice (add response: -1, it has none); longest gap: the longest time ' +
      'without a frame or a 5 ms timer, from the key to 1 s after the notice; the small script has ' +
      'a hub with one link and a one-node branch; milliseconds',
  );
}

await withFolder('kvx-ops-', async (folder) => {
  const [small, large] = await inFreshApps(
    () => startApp(target, { permissions: ['clipboard-read', 'clipboard-write'] }),
    [opsDocument(4, 1, 1), opsDocument(LARGE_SIZE, LARGE_LINKS, LARGE_BRANCH)],
    (app, file) => runOps(app, file, folder),
  );
  printTable(targetTitle(target), small!, large!);
});
