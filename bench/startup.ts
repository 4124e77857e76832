/**
 * Start-up benchmark of the native host against a bare WebKitGTK window, under Xvfb with openbox.
 *
 *   npx tsx bench/startup.ts [runs]        (default 5 runs each, after one warm-up run)
 *
 *   npx tsx bench/startup.ts [runs] [view rounds]
 *
 * Prints the median time from process start to the first painted frame (the first screenshot of the
 * window that is not one flat colour), the median CPU that all the program's processes (UI, web and
 * network processes) burn while the page just sits there (its animations drawing), their median
 * total memory (PSS) once the page has painted, the ratios, and the sizes of the embedded resource
 * table. KVX_HOST_BINARY / KVX_BUILD_DIR pick the build (default build/).
 *
 * Then, through WebDriver and the automation build (KVX_AUTOMATION_BINARY, default
 * build-automation/kvx-novaro), the idle CPU of each view at 800 x 600 and 1600 x 1000, with the
 * X server's share apart, over `view rounds` rounds (ranges when more than one).
 * KVX_BASELINE_AUTOMATION_BINARY adds an older automation build measured in turn with it.
 */
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { poll } from '../tests/window/support/poll.ts';
import { measureIdleViews, printIdleTable } from './idleViews.ts';
import { cpuTicks, processTree, pssKiB, TICKS_PER_SECOND } from './processCpu.ts';
import { exitOf, start, stopAll } from '../tests/window/support/processes.ts';
import {
  closeWindow,
  screenshotColours,
  startXSession,
  windowOfProcess,
  type XSession,
} from '../tests/window/support/x11.ts';

const runs = Number(process.argv[2] ?? 5);
const viewRounds = Number(process.argv[3] ?? 1);
const buildDir = resolve(process.env.KVX_BUILD_DIR ?? 'build');
const hostBinary = resolve(process.env.KVX_HOST_BINARY ?? join(buildDir, 'kvx-novaro'));
const bareBinary = join(buildDir, 'kvx-bare-window');
const automationBinary = resolve(
  process.env.KVX_AUTOMATION_BINARY ?? 'build-automation/kvx-novaro',
);
const baselineBinary = process.env.KVX_BASELINE_AUTOMATION_BINARY;

interface Sample {
  firstPaintMs: number;
  idleCpuPercent: number;
  memoryKiB: number;
}

async function measure(
  session: XSession,
  binary: string,
  title: string,
  home: string,
): Promise<Sample> {
  const began = performance.now();
  const app = start(binary, [], { ...session.env, HOME: home });
  const windowId = await windowOfProcess(session, app.pid, title, {
    timeoutMs: 30_000,
    intervalMs: 20,
  });
  await poll(
    'the first painted frame',
    async () => ((await screenshotColours(session, windowId)) > 1 ? true : undefined),
    { timeoutMs: 30_000, intervalMs: 20 },
  );
  const firstPaintMs = performance.now() - began;
  // Let the page settle (fonts fail, scripts finish, start-up effects end), then see what doing
  // nothing costs.
  await new Promise((resolveWait) => setTimeout(resolveWait, 5000));
  const processes = processTree(app.pid);
  const [ticksBefore, idleBegan] = [cpuTicks(processes), performance.now()];
  await new Promise((resolveWait) => setTimeout(resolveWait, 3000));
  const idleSeconds = (performance.now() - idleBegan) / 1000;
  const idleCpuPercent =
    ((cpuTicks(processes) - ticksBefore) / TICKS_PER_SECOND / idleSeconds) * 100;
  const memoryKiB = processTree(app.pid).reduce((sum, pid) => sum + pssKiB(pid), 0);
  await closeWindow(session, windowId);
  await exitOf(app, 15_000);
  return { firstPaintMs, idleCpuPercent, memoryKiB };
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

/** Stored and decoded bytes per key, from the comments the generator writes into the table's source. */
function tableSizes(): { key: string; stored: number; decoded: number }[] {
  const source = readFileSync(join(buildDir, 'generated', 'embedded_resources.cpp'), 'utf8');
  return [...source.matchAll(/^\/\/ (\/\S*): (\d+) bytes stored, (\d+) decoded$/gm)].map((m) => ({
    key: m[1]!,
    stored: Number(m[2]),
    decoded: Number(m[3]),
  }));
}

async function main(): Promise<void> {
  if (!existsSync(hostBinary))
    throw new Error(`${hostBinary} is missing: run scripts/build-host.sh`);
  execFileSync('cmake', ['--build', buildDir, '--target', 'kvx-bare-window'], { stdio: 'ignore' });

  const session = await startXSession();
  const home = mkdtempSync(join(tmpdir(), 'kvx-bench-home-'));
  const programs = [
    { name: 'kvx-novaro', binary: hostBinary, title: 'Cinderwake Dialogue Creator' },
    { name: 'bare WebKitGTK window', binary: bareBinary, title: 'Bare WebKitGTK window' },
  ];
  const results = new Map<string, Sample[]>();
  try {
    for (const program of programs) await measure(session, program.binary, program.title, home); // warm-up
    // Alternate the two so that drift of the machine hits both alike.
    for (let run = 0; run < runs; run += 1) {
      for (const program of programs) {
        const sample = await measure(session, program.binary, program.title, home);
        results.set(program.name, [...(results.get(program.name) ?? []), sample]);
      }
    }
  } finally {
    await stopAll();
    await session.close();
    rmSync(home, { recursive: true, force: true });
  }

  const summary = programs.map((program) => {
    const samples = results.get(program.name) ?? [];
    return {
      name: program.name,
      paint: median(samples.map((s) => s.firstPaintMs)),
      idle: median(samples.map((s) => s.idleCpuPercent)),
      memory: median(samples.map((s) => s.memoryKiB)) / 1024,
    };
  });
  const [host, bare] = summary as [(typeof summary)[0], (typeof summary)[0]];
  console.log(`start-up over ${runs} runs each (medians), under Xvfb + openbox`);
  for (const row of summary) {
    console.log(
      `  ${row.name.padEnd(24)} first paint ${row.paint.toFixed(0).padStart(6)} ms   idle CPU ${row.idle.toFixed(0).padStart(4)} %   memory (PSS, all processes) ${row.memory.toFixed(1).padStart(7)} MiB`,
    );
  }
  console.log(
    `  ratio host / bare          first paint ${(host.paint / bare.paint).toFixed(2)}x (goal <= 1.30x)   memory ${(host.memory / bare.memory).toFixed(2)}x (goal <= 1.20x)`,
  );

  const sizes = tableSizes();
  console.log('embedded resource table');
  for (const entry of sizes) {
    console.log(
      `  ${entry.key.padEnd(32)} ${String(entry.stored).padStart(8)} stored ${String(entry.decoded).padStart(9)} decoded`,
    );
  }
  const stored = sizes.reduce((sum, e) => sum + e.stored, 0);
  const decoded = sizes.reduce((sum, e) => sum + e.decoded, 0);
  console.log(
    `  ${'total'.padEnd(32)} ${String(stored).padStart(8)} stored ${String(decoded).padStart(9)} decoded (reference: 83089 stored for 377018 decoded)`,
  );

  if (!existsSync(automationBinary))
    throw new Error(`${automationBinary} is missing: build the automation host`);
  const hosts = [{ label: 'kvx-novaro', binary: automationBinary }];
  if (baselineBinary) hosts.push({ label: 'baseline', binary: resolve(baselineBinary) });
  printIdleTable(await measureIdleViews(hosts, bareBinary, viewRounds));
}

await main();
