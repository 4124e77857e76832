import { checkCommand } from './check.ts';
import type { Command } from './command.ts';
import { formatCommand } from './format.ts';
import { jsonCommand } from './json.ts';
import { statsCommand } from './stats.ts';
import { stringsCommand, translateCommand, voiceCommand } from './stringsCommands.ts';

/** Every sub-command of `kvx-npd`, in the order `--help` lists them. A new one is one line here. */
export const COMMANDS: readonly Command[] = [
  checkCommand,
  statsCommand,
  formatCommand,
  jsonCommand,
  stringsCommand,
  translateCommand,
  voiceCommand,
];
