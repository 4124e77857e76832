import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { poll } from './poll.ts';
import { start, stop, type Started } from './processes.ts';

const run = promisify(execFile);
const SCRIPT = fileURLToPath(new URL('./shown_menu_entries.py', import.meta.url));

/**
 * A private D-Bus session bus. A GTK program started with its address in
 * DBUS_SESSION_BUS_ADDRESS starts the accessibility bus on it and shows its widgets there, popup
 * menus included, as a screen reader would find them.
 */
export interface SessionBus {
  readonly env: NodeJS.ProcessEnv;
  close(): Promise<void>;
}

export async function startSessionBus(): Promise<SessionBus> {
  const daemon: Started = start(
    'dbus-daemon',
    ['--session', '--nofork', '--nopidfile', '--print-address=1'],
    { ...process.env },
    { lasting: true },
  );
  const address = await poll(
    'the session bus to tell its address',
    () => /^(unix:\S+)$/m.exec(daemon.output())?.[1],
  );
  return {
    env: { DBUS_SESSION_BUS_ADDRESS: address, NO_AT_BRIDGE: undefined },
    close: () => stop(daemon),
  };
}

/**
 * The entries of the popup menus that process `pid` shows now, in order, as their accessible
 * names ("---" for a separator); empty when none shows.
 */
export async function shownMenuEntries(bus: SessionBus, pid: number): Promise<string[]> {
  const { stdout } = await run('/usr/bin/python3', [SCRIPT, String(pid)], {
    env: { ...process.env, ...bus.env },
    timeout: 20_000,
  });
  return stdout.split('\n').filter(Boolean);
}
