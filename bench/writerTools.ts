// The writer's tools with a large script open: the find box (Ctrl+K, then a key at a time),
// Link Response's list (opened, then a key at a time) and the rename of a node that 1,000
// responses lead to. For each: the time from the key press to the next painted frame, and the
// longest time the page answered nothing (no frame and no timer) from the first key of the
// action until a second after its last. The same actions on a 20-node script, measured in the
// same run, are the floor the figures are set against. In headless Chromium, and with `host`
// in the real window (the automation build, driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/writerTools.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { join } from 'node:path';
import { type DialogueFile } from '../ui/document/index.ts';
import { median } from './typingProbe.ts';
import { printRow, ratio, targetTitle } from './figures.ts';
import { KEY_PROBE, type KeyFigures } from './pageProbes.ts';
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

const { target, size: LARGE_SIZE } = benchArguments('bench/writerTools.ts');
const SMALL_SIZE = 20;
const HUB_LINKS = 1_000;
const TYPED = 'w1234: ash';

/**
 * A root with chains hanging off it, every line with a word of its own ("w<number>"), and a
 * node "hub" that up to HUB_LINKS of the chain nodes lead to as well.
 */
function toolsDocument(size: number): DialogueFile {
  const chains = Math.max(1, Math.min(19, size - 2));
  const links = Math.min(HUB_LINKS, size - 2);
  const nodes = Array.from({ length: size - 1 }, (_, i) => {
    const targets = i === 0 ? Array.from({ length: chains }, (_, c) => c + 1) : [i + chains];
    const options = targets
      .filter((t) => t < size - 1)
      .map((t, k) => response(`o${i}_${k}`, `n${t}`));
    if (i > 0 && i <= links) options.push(response(`h${i}`, 'hub'));
    return {
      id: `n${i}`,
      line: `Line w${i}: ash drifts over the road.`,
      notes: '',
      is_wtg: false,
      options,
    };
  });
  nodes.push({ id: 'hub', line: 'All roads meet here.', notes: '', is_wtg: false, options: [] });
  return dialogueOf(nodes);
}

type ActionFigures = KeyFigures;

/** Runs `steps` between begin and end of the probe; each key meets an idle page. */
async function measure(app: App, steps: () => Promise<void>): Promise<ActionFigures> {
  await app.run('window.kvxKeys.begin();');
  await steps();
  // Whatever the last key started (a relayout of the chart) is inside the gap too.
  await pause(1000);
  return app.run<ActionFigures>('return window.kvxKeys.end();');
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
  await openScript(app, path, file);
  await app.run(KEY_PROBE);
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
  const row = (cells: string[]) => printRow(cells, 14);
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
      ratio(a, b),
      small[key].gap.toFixed(0),
      large[key].gap.toFixed(0),
      ratio(small[key].gap, large[key].gap),
    ]);
  }
  console.log(
    `key->frame: median over the keys of the action (typing: ${TYPED.length} keys, one each 80 ms); ` +
      'longest gap: the longest time without a frame or a 5 ms timer, from the first key to 1 s after the last; ' +
      `the rename renames a node that ${HUB_LINKS} responses lead to (${SMALL_SIZE - 2} in the small script); milliseconds`,
  );
}

await withFolder('kvx-tools-', async (folder) => {
  const [small, large] = await inFreshApps(
    () => startApp(target),
    [SMALL_SIZE, LARGE_SIZE],
    (app, size) => runTools(app, toolsDocument(size), folder),
  );
  printTable(targetTitle(target), small!, large!);
});
