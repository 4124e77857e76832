import { spawn, type ChildProcess } from 'node:child_process';

/** A process the tests started; it can be waited for and is always stopped at the end. */
export interface Started {
  readonly child: ChildProcess;
  readonly pid: number;
  /** Everything it wrote to stdout and stderr so far. */
  output(): string;
  /** Resolves with the exit code (or the signal's name) once it has ended. */
  readonly exited: Promise<number | string>;
}

/** Processes of the current test, stopped by stopAll(). */
const running = new Set<Started>();
/** Everything still alive, including the X session: killed if the test process itself ends. */
const alive = new Set<Started>();
process.on('exit', () => {
  for (const started of alive) signalGroup(started, 'SIGKILL');
});

/**
 * Starts a program in a process group of its own, so stopping it also stops its helpers.
 * `lasting` processes (the X server, the window manager) outlive a test and are left to their owner.
 */
export function start(
  command: string,
  args: string[],
  env: NodeJS.ProcessEnv,
  { lasting = false } = {},
): Started {
  const child = spawn(command, args, { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let text = '';
  child.stdout?.on('data', (chunk: Buffer) => (text += chunk.toString()));
  child.stderr?.on('data', (chunk: Buffer) => (text += chunk.toString()));
  const exited = new Promise<number | string>((resolve) => {
    child.on('error', (error) => resolve(`spawn error: ${error.message}`));
    child.on('exit', (code, signal) => resolve(code ?? signal ?? 'unknown'));
  });
  if (child.pid === undefined) throw new Error(`could not start ${command}`);
  const started: Started = { child, pid: child.pid, output: () => text, exited };
  alive.add(started);
  if (!lasting) running.add(started);
  void exited.then(() => {
    running.delete(started);
    alive.delete(started);
  });
  return started;
}

/** Waits for the process to end; fails after `ms`. */
export async function exitOf(started: Started, ms: number): Promise<number | string> {
  let timer: NodeJS.Timeout | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`pid ${started.pid} still running after ${ms} ms`)),
      ms,
    );
  });
  try {
    return await Promise.race([started.exited, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/** Stops one started process group: SIGTERM, then SIGKILL if it lingers. */
export async function stop(started: Started): Promise<void> {
  if (!alive.has(started)) return;
  signalGroup(started, 'SIGTERM');
  try {
    await exitOf(started, 3000);
  } catch {
    signalGroup(started, 'SIGKILL');
    await exitOf(started, 3000).catch(() => undefined);
  }
}

/** Stops everything the tests started that is still running, newest first. */
export async function stopAll(): Promise<void> {
  for (const started of [...running].reverse()) await stop(started);
}

function signalGroup(started: Started, signal: NodeJS.Signals): void {
  try {
    process.kill(-started.pid, signal);
  } catch {
    // already gone
  }
}
