// CPU time of process trees, read from /proc, for the benchmarks that watch a program idle.
import { readdirSync, readFileSync } from 'node:fs';

export const TICKS_PER_SECOND = 100;

/** All processes whose ancestry leads to `root`, root included. */
export function processTree(root: number): number[] {
  const parents = new Map<number, number>();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The command name may hold blanks and parentheses: the fields start after the last ')'.
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
    } catch {
      // ended meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i += 1) {
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  }
  return tree;
}

/** User and system CPU time used so far by the processes, in clock ticks (1/100 s here). */
export function cpuTicks(pids: number[]): number {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // ended meanwhile
    }
  }
  return ticks;
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Percent of one core that `programPids` and, apart, `serverPid` burn over the next `ms`. */
export async function idleCpu(
  programPids: number[],
  serverPid: number,
  ms: number,
): Promise<{ program: number; server: number }> {
  const before = { program: cpuTicks(programPids), server: cpuTicks([serverPid]) };
  const began = performance.now();
  await pause(ms);
  const seconds = (performance.now() - began) / 1000;
  const percent = (ticks: number) => (ticks / TICKS_PER_SECOND / seconds) * 100;
  return {
    program: percent(cpuTicks(programPids) - before.program),
    server: percent(cpuTicks([serverPid]) - before.server),
  };
}

/** Proportional set size: shared pages are split among the processes that share them. */
export function pssKiB(pid: number): number {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}
