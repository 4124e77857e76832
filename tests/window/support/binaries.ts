import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

/** The release build (build/) and the automation build (build-automation/), or others by env. */
export const hostBinary = resolve(process.env.KVX_HOST_BINARY ?? 'build/kvx-novaro');
export const automationBinary = resolve(
  process.env.KVX_AUTOMATION_BINARY ?? 'build-automation/kvx-novaro',
);
export const dragSourceBinary = resolve(
  process.env.KVX_DRAG_SOURCE_BINARY ?? 'build-automation/kvx-drag-source',
);

export function requireBinary(path: string): string {
  if (!existsSync(path))
    throw new Error(`${path} is missing: build the host first (scripts/build-host.sh)`);
  return path;
}

export const WINDOW_TITLE = 'Cinderwake Dialogue Creator';
