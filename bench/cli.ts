// kvx-npd's time per megabyte of script: the bundle run as a pipeline runs it (a new process per
// call, Node's start-up included, then without it), on generated scripts of several sizes.
// Run: npx tsx bench/cli.ts [node]   (another Node.js to run it with, such as Debian 12's 18)
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writeDialogueScript } from '../ui/document/index.ts';
import { generateDialogue } from './documentInputs.ts';

const node = process.argv[2] ?? process.execPath;
const work = mkdtempSync(join(tmpdir(), 'kvx-npd-bench-'));
const tool = join(work, 'kvx-npd');
execFileSync(process.execPath, ['scripts/build-cli.mjs', tool], { stdio: 'pipe' });

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] as number;
}

function timeRun(args: string[]): number {
  const start = performance.now();
  const result = spawnSync(node, [tool, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
  const elapsed = performance.now() - start;
  if (result.status !== 0 && result.status !== 1) throw new Error(String(result.stderr));
  return elapsed;
}

const startUp = median(Array.from({ length: 7 }, () => timeRun(['--version'])));
console.log(
  `node ${execFileSync(node, ['--version']).toString().trim()}; start-up (--version) ${startUp.toFixed(0)} ms`,
);
for (const size of [2_000, 20_000, 100_000]) {
  const path = join(work, `script-${size}.npd`);
  writeFileSync(path, writeDialogueScript(generateDialogue(size, 2)));
  const megabytes = statSync(path).size / (1024 * 1024);
  const figures = (['check', 'format', 'stats', 'json'] as const).map((command) => {
    const total = median(Array.from({ length: 5 }, () => timeRun([command, path])));
    return `${command} ${total.toFixed(0)} ms (${((total - startUp) / megabytes).toFixed(0)} ms/MB)`;
  });
  console.log(`${size} nodes, ${megabytes.toFixed(2)} MB: ${figures.join(', ')}`);
}
rmSync(work, { recursive: true, force: true });
