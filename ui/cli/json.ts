import type { DialogueFile } from '../document/index.ts';
import { parseCommandArgs, usageError } from './args.ts';
import { EXIT_FAILED, EXIT_OK, type Command } from './command.ts';
import { readScript } from './readScript.ts';

const USAGE = 'json FILE';

/**
 * The document as plain JSON: metadata as an object (the walk order is an object's own key
 * order: numeric keys first, ascending, then the rest as stored), nodes in walk order, each with
 * its responses. Response ids are left out: the reader makes them, the file has none.
 */
export function documentJson(file: DialogueFile) {
  return {
    metadata: Object.fromEntries(file.metadata.entries()),
    rootId: file.rootId,
    nodes: file.tree.values().map((node) => ({
      id: node.id,
      line: node.line,
      notes: node.notes,
      is_wtg: node.is_wtg,
      options: node.options.map((option) => ({
        playertext: option.playertext,
        linkto: option.linkto,
        intcheck: option.intcheck,
        reaction: option.reaction,
        notes: option.notes,
      })),
    })),
  };
}

export const jsonCommand: Command = {
  name: 'json',
  usage: USAGE,
  summary: 'print a script as JSON, for engines and tools',
  async run(args, io) {
    const parsed = parseCommandArgs(args, {});
    if (!parsed.ok || parsed.files.length !== 1) {
      io.stderr(usageError('json', USAGE, parsed.ok ? 'give one file' : parsed.message));
      return EXIT_FAILED;
    }
    const path = parsed.files[0] as string;
    const read = await readScript(path, io);
    if (!read.ok) {
      io.stderr(`kvx-npd: ${read.message}\n`);
      return EXIT_FAILED;
    }
    io.stdout(JSON.stringify(documentJson(read.file), null, 2) + '\n');
    return EXIT_OK;
  },
};
