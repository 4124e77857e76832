import { dialogueStats } from '../document/index.ts';
import { parseCommandArgs, usageError } from './args.ts';
import { EXIT_FAILED, EXIT_OK, type Command } from './command.ts';
import { readScript } from './readScript.ts';

const USAGE = 'stats [--json] FILE';

export const statsCommand: Command = {
  name: 'stats',
  usage: USAGE,
  summary: "print a script's word counts, reach, endings and reading time",
  async run(args, io) {
    const parsed = parseCommandArgs(args, { json: { type: 'boolean' } });
    if (!parsed.ok || parsed.files.length !== 1) {
      const message = parsed.ok ? 'give one file' : parsed.message;
      io.stderr(usageError('stats', USAGE, message));
      return EXIT_FAILED;
    }
    const path = parsed.files[0] as string;
    const read = await readScript(path, io);
    if (!read.ok) {
      io.stderr(`kvx-npd: ${read.message}\n`);
      return EXIT_FAILED;
    }
    const stats = dialogueStats(read.file);
    if (parsed.values.json === true) {
      io.stdout(JSON.stringify({ file: path, ...stats }) + '\n');
      return EXIT_OK;
    }
    const rows: [string, number | string][] = [
      ['NPC words', stats.lineWords],
      ['Player words', stats.responseWords],
      ['Nodes', stats.nodes],
      ['Reached nodes', stats.reachedNodes],
      ['Responses', stats.responses],
      ['Endings', stats.endings],
      ['Longest path', `${stats.longestPath} lines`],
      ['Reading time', `${stats.readingSeconds} s`],
    ];
    io.stdout(rows.map(([label, value]) => `${label}: ${value}\n`).join(''));
    return EXIT_OK;
  },
};
