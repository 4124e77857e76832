// The test setup's start list with a large script open: the filter typed into a key at a time.
// For each key, the time from the key press to the next painted frame; and the longest time the
// page answered nothing (no frame and no 5 ms timer) while typing. A 20-node script measured in
// the same run is the floor. In headless Chromium, and with `host` in the real window (the
// automation build, driven through WebKitWebDriver under Xvfb).
// Build the page (and for `host` the automation build) first, then run:
//   npx tsx bench/startList.ts [chromium|host] [nodes]        (default chromium, 20,000)
import { join } from 'node:path';
import type { DialogueFile } from '../ui/document/index.ts';
import { printRow, ratio, targetTitle } from './figures.ts';
import { KEY_PROBE, type KeyFigures } from './pageProbes.ts';
import {
  benchArguments,
  inFreshApps,
  pause,
  pickScript,
  startApp,
  titleIs,
  waitUntil,
  withFolder,
  type App,
} from './pageSession.ts';
import { dialogueOf, response } from './scriptParts.ts';
import { median } from './typingProbe.ts';

const { target, size: LARGE_SIZE } = benchArguments('bench/startList.ts');
const SMALL_SIZE = 20;
// Narrowing word by word, then a correction that widens the list again.
const TYPED = 'w1234 ash';

function chainDocument(size: number): DialogueFile {
  const nodes = Array.from({ length: size }, (_, i) => ({
    id: `n${i}`,
    line: `Line w${i}: ash drifts over the road.`,
    notes: '',
    is_wtg: false,
    options: i + 1 < size ? [response(`o${i}`, `n${i + 1}`, 'On.')] : [],
  }));
  return dialogueOf(nodes);
}

type Figures = KeyFigures;

async function measureTyping(app: App, file: DialogueFile, folder: string): Promise<Figures> {
  const path = join(folder, `list-${file.tree.size}.npd`);
  await pickScript(app, path, file);
  await waitUntil(app, titleIs('n0'), 'the editor');
  await app.run(
    `[...document.querySelectorAll('.toolbar-button')].find((b) => b.textContent.includes('Test Dialogue')).click();`,
  );
  await waitUntil(
    app,
    `document.activeElement?.matches('.node-list-filter input') === true`,
    'the start list',
  );
  await app.run(KEY_PROBE);
  await pause(500);
  await app.run('window.kvxKeys.begin();');
  for (const key of [...TYPED, 'Backspace', 'Backspace', 'Backspace']) {
    await app.press(key);
    await pause(80);
  }
  await pause(500);
  const figures = await app.run<Figures>('return window.kvxKeys.end();');
  const shown = await app.run<string>(
    `return document.querySelector('.node-list-count')?.textContent ?? '';`,
  );
  console.log(`${file.tree.size} nodes: the list ends at "${shown}"`);
  return figures;
}

await withFolder('kvx-start-list-', async (folder) => {
  const [small, large] = (await inFreshApps(
    () => startApp(target),
    [SMALL_SIZE, LARGE_SIZE],
    (app, size) => measureTyping(app, chainDocument(size), folder),
  )) as [Figures, Figures];
  const row = (cells: string[]) => printRow(cells, 16);
  console.log(targetTitle(target));
  row(['', `${SMALL_SIZE} nodes`, `${LARGE_SIZE} nodes`, 'ratio']);
  const line = (name: string, a: number, b: number) =>
    row([name, a.toFixed(1), b.toFixed(1), ratio(a, b)]);
  line('key->frame med', median(small.painted), median(large.painted));
  line('key->frame max', Math.max(...small.painted), Math.max(...large.painted));
  line('longest gap', small.gap, large.gap);
  console.log(
    `${TYPED.length + 3} keys into the start list's filter ("${TYPED}", then 3 Backspaces), one each 80 ms; ` +
      'key->frame: from the key press to the next painted frame; longest gap: the longest time without ' +
      'a frame or a 5 ms timer while typing; one frame is 16.7 ms; milliseconds',
  );
});
