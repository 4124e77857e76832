// The string table, the translation and the voice script from the command line: the same
// pure functions as the page's "TRANSLATION" controls, the same bytes as its downloads.
import { parseArgs } from 'node:util';
import {
  decodeFileBytes,
  runSteps,
  writeDialogueScript,
  type DialogueFile,
} from '../document/index.ts';
import {
  reportFindsAnything,
  stringTableInSteps,
  translateInSteps,
  translationReportText,
  voiceScriptInSteps,
} from '../strings/index.ts';
import { usageError } from './args.ts';
import { EXIT_FAILED, EXIT_FOUND, EXIT_OK, type Command, type CommandIo } from './command.ts';
import { messageOf, readScript } from './readScript.ts';

class UsageError extends Error {}

function parse(args: readonly string[], positionals: number, withLanguage = false) {
  let parsed;
  try {
    parsed = parseArgs({
      args: [...args],
      allowPositionals: true,
      strict: true,
      options: withLanguage
        ? { language: { type: 'string' }, output: { type: 'string', short: 'o' } }
        : {},
    });
  } catch (error) {
    throw new UsageError((error as Error).message);
  }
  if (parsed.positionals.length !== positionals) {
    throw new UsageError(`expects ${positionals === 1 ? 'one file' : `${positionals} files`}`);
  }
  return parsed as { positionals: string[]; values: { language?: string; output?: string } };
}

async function readDialogue(path: string, io: CommandIo): Promise<DialogueFile> {
  const read = await readScript(path, io);
  if (!read.ok) throw new Error(read.message);
  return read.file;
}

/** A command whose usage faults and unreadable files end in a message and EXIT_FAILED. */
function command(
  name: string,
  usage: string,
  summary: string,
  work: (args: readonly string[], io: CommandIo) => Promise<number>,
): Command {
  return {
    name,
    usage,
    summary,
    async run(args, io) {
      try {
        return await work(args, io);
      } catch (error) {
        const message = messageOf(error);
        io.stderr(
          error instanceof UsageError ? usageError(name, usage, message) : `kvx-npd: ${message}\n`,
        );
        return EXIT_FAILED;
      }
    },
  };
}

export const stringsCommand = command(
  'strings',
  'strings FILE',
  'writes the string table for translators (CSV) to standard output',
  async (args, io) => {
    const [path] = parse(args, 1).positionals as [string];
    io.stdout(runSteps(stringTableInSteps(await readDialogue(path, io))));
    return EXIT_OK;
  },
);

export const voiceCommand = command(
  'voice',
  'voice FILE',
  'writes the voice script with a recording file name per line (CSV) to standard output',
  async (args, io) => {
    const [path] = parse(args, 1).positionals as [string];
    io.stdout(runSteps(voiceScriptInSteps(await readDialogue(path, io))));
    return EXIT_OK;
  },
);

export const translateCommand = command(
  'translate',
  'translate FILE TABLE --language CODE -o OUT',
  'writes the dialogue with the texts of a translated string table to a new file; ' +
    'what the table lacks or has out of date goes to standard error (exit status 1)',
  async (args, io) => {
    const { positionals, values } = parse(args, 2, true);
    const [path, tablePath] = positionals as [string, string];
    if (values.language === undefined) throw new UsageError('--language CODE is needed');
    if (values.output === undefined) throw new UsageError('-o OUT is needed');
    const file = await readDialogue(path, io);
    const table = decodeFileBytes(await io.readFile(tablePath));
    const result = runSteps(translateInSteps(file, table, values.language));
    if (!result.ok) throw new Error(`${tablePath}: ${result.message}`);
    await io.writeFile(values.output, writeDialogueScript(result.file), { overwrite: false });
    const found = reportFindsAnything(result.report);
    if (found) io.stderr(`${translationReportText(values.language, result.report)}\n`);
    return found ? EXIT_FOUND : EXIT_OK;
  },
);

export const STRINGS_COMMANDS: readonly Command[] = [
  stringsCommand,
  translateCommand,
  voiceCommand,
];
