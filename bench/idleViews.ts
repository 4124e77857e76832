// Idle CPU of the real window on each view, at two window sizes, beside a bare WebKitGTK window:
// the part of bench/startup.ts that needs WebDriver to reach the views (the automation build
// renders like the release build).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writeDialogueScript } from '../ui/document/index.ts';
import { makeTestHome } from '../tests/window/support/home.ts';
import {
  clickButton,
  openStartPage,
  pickFile,
  waitForEditorAt,
  waitForText,
} from '../tests/window/support/page.ts';
import { poll } from '../tests/window/support/poll.ts';
import { start, stop } from '../tests/window/support/processes.ts';
import { Session, startDriver } from '../tests/window/support/webdriver.ts';
import {
  screenshotColours,
  startXSession,
  windowGeometry,
  windowOfProcess,
  windowsTitled,
  x,
  type XSession,
} from '../tests/window/support/x11.ts';
import { generateDocument } from './flowDocuments.ts';
import { idleCpu, processTree } from './processCpu.ts';

export const WINDOW_SIZES = [
  { width: 800, height: 600 },
  { width: 1600, height: 1000 },
] as const;
const LARGE_SIZE = 10_000;
/** Let the view settle (fonts fail, scripts finish, transitions end), then watch it this long. */
const SETTLE_MS = 3000;
/**
 * Opening the large document keeps the engine busy (painting, collecting garbage) for a while after
 * the chart is there, longer on a loaded machine: wait at least this long, then until two
 * successive samples agree, for at most a minute.
 */
const LARGE_SETTLE_MS = 8_000;
const WATCH_MS = 4000;

export interface IdleFigure {
  program: number;
  server: number;
}
/** Row name → size name ("800x600") → one figure per round. */
export type IdleTable = Map<string, Map<string, IdleFigure[]>>;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const sizeName = (size: { width: number; height: number }) => `${size.width}x${size.height}`;

function record(table: IdleTable, row: string, size: string, figure: IdleFigure) {
  const sizes = table.get(row) ?? new Map<string, IdleFigure[]>();
  sizes.set(size, [...(sizes.get(size) ?? []), figure]);
  table.set(row, sizes);
}

async function resize(xs: XSession, id: string, width: number, height: number) {
  await x(xs, 'xdotool', ['windowsize', '--sync', id, String(width), String(height)]);
  await poll(`the window at ${width} x ${height}`, async () => {
    const area = await windowGeometry(xs, id);
    return area.width === width && area.height === height ? true : undefined;
  });
}

async function watch(
  xs: XSession,
  pids: () => number[],
  settleMs = SETTLE_MS,
  steady = false,
): Promise<IdleFigure> {
  await pause(settleMs);
  if (steady) {
    let last = (await idleCpu(pids(), xs.serverPid, 2000)).program;
    for (let waited = 0; waited < 60_000; waited += 2000) {
      const now = (await idleCpu(pids(), xs.serverPid, 2000)).program;
      if (Math.abs(now - last) < 2) break;
      last = now;
    }
  }
  return idleCpu(pids(), xs.serverPid, WATCH_MS);
}

/** One program (an automation build) through the four views at one size. */
async function measureHost(
  xs: XSession,
  binary: string,
  label: string,
  size: { width: number; height: number },
  largeFile: string,
  table: IdleTable,
) {
  const home = makeTestHome();
  const driver = await startDriver({ ...xs.env, ...home.env, API_KEY: '' });
  try {
    const session = await Session.create(driver, binary, ['--automation']);
    // The driver's children: the program and its web and network processes.
    const pids = () => processTree(driver.process.pid).filter((pid) => pid !== driver.process.pid);
    const id = await poll(
      'the window',
      async () => (await windowsTitled(xs, 'Cinderwake Dialogue Creator'))[0],
    );
    await resize(xs, id, size.width, size.height);
    const row = (view: string) => `${label}: ${view}`;

    await openStartPage(session);
    record(table, row('front page'), sizeName(size), await watch(xs, pids));

    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    record(table, row('editor, default document'), sizeName(size), await watch(xs, pids));

    await clickButton(session, '[ Test Dialogue ]');
    await waitForText(session, '.overlay-container h3', 'Dialogue Test Setup');
    await session.click(await session.find('.node-list-item'));
    await clickButton(session, 'Start Test');
    await poll('the test player', async () =>
      (await session.textOf('.player-view-npc-line')) !== undefined ? true : undefined,
    );
    record(table, row('test mode'), sizeName(size), await watch(xs, pids));
    await clickButton(session, 'Exit Test Mode');

    await pickFile(session, largeFile);
    await poll(
      `the ${LARGE_SIZE}-node chart`,
      () =>
        session.execute<boolean>(
          `return document.querySelectorAll('g.flow-node').length === ${LARGE_SIZE};`,
        ),
      { timeoutMs: 180_000, intervalMs: 500 },
    );
    record(
      table,
      row(`editor, ${LARGE_SIZE.toLocaleString('en')} nodes`),
      sizeName(size),
      await watch(xs, pids, LARGE_SETTLE_MS, true),
    );
    await session.close();
  } finally {
    await driver.close();
    home.remove();
  }
}

async function measureBare(
  xs: XSession,
  binary: string,
  size: { width: number; height: number },
  table: IdleTable,
) {
  const app = start(binary, [], xs.env);
  try {
    const id = await windowOfProcess(xs, app.pid, 'Bare WebKitGTK window', { timeoutMs: 30_000 });
    await resize(xs, id, size.width, size.height);
    await poll('the bare page', async () =>
      (await screenshotColours(xs, id)) > 1 ? true : undefined,
    );
    record(
      table,
      'bare WebKitGTK window',
      sizeName(size),
      await watch(xs, () => processTree(app.pid)),
    );
  } finally {
    await stop(app);
  }
}

/**
 * Measures `rounds` times, alternating the programs so that the machine's drift hits all alike.
 * `hosts` are automation builds by label (a second one, e.g. an older build, gives a before/after).
 */
export async function measureIdleViews(
  hosts: { label: string; binary: string }[],
  bareBinary: string,
  rounds: number,
): Promise<IdleTable> {
  const table: IdleTable = new Map();
  const xs = await startXSession({ screen: '1700x1100x24' });
  const folder = mkdtempSync(join(tmpdir(), 'kvx-bench-document-'));
  const largeFile = join(folder, 'generated.npd');
  writeFileSync(largeFile, writeDialogueScript(generateDocument('branching chains', LARGE_SIZE)));
  try {
    for (let round = 0; round < rounds; round++) {
      for (const size of WINDOW_SIZES) {
        await measureBare(xs, bareBinary, size, table);
        for (const host of hosts)
          await measureHost(xs, host.binary, host.label, size, largeFile, table);
      }
    }
  } finally {
    await xs.close();
    rmSync(folder, { recursive: true, force: true });
  }
  return table;
}

const range = (values: number[]) => {
  const low = Math.min(...values).toFixed(1);
  const high = Math.max(...values).toFixed(1);
  return low === high ? low : `${low}–${high}`;
};

export function printIdleTable(table: IdleTable) {
  console.log(
    "idle CPU per view, % of one core: all the program's processes [the X server, which draws what they send]",
  );
  const names = WINDOW_SIZES.map(sizeName);
  console.log(`  ${''.padEnd(44)}${names.map((n) => n.padStart(22)).join('')}`);
  for (const [row, sizes] of table) {
    const cells = names.map((n) => {
      const figures = sizes.get(n) ?? [];
      if (figures.length === 0) return '-'.padStart(22);
      return `${range(figures.map((f) => f.program))} [${range(figures.map((f) => f.server))}]`.padStart(
        22,
      );
    });
    console.log(`  ${row.padEnd(44)}${cells.join('')}`);
  }
  console.log('  goal: at most 10 % on every view at both sizes');
}
