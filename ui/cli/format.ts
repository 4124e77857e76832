import { writeDialogueScript } from '../document/index.ts';
import { parseCommandArgs, usageError } from './args.ts';
import { EXIT_FAILED, EXIT_FOUND, EXIT_OK, type Command, type CommandIo } from './command.ts';
import { messageOf, readScript } from './readScript.ts';

const USAGE = 'format [-o OUT | --in-place | --check] FILE...';

/** Whether `bytes` are exactly the UTF-8 of `text`. */
function holds(bytes: Uint8Array, text: string): boolean {
  const written = new TextEncoder().encode(text);
  return written.length === bytes.length && written.every((byte, i) => byte === bytes[i]);
}

async function write(io: CommandIo, path: string, text: string, overwrite: boolean) {
  try {
    await io.writeFile(path, text, { overwrite });
    return true;
  } catch (error) {
    io.stderr(`kvx-npd: ${messageOf(error)}\n`);
    return false;
  }
}

export const formatCommand: Command = {
  name: 'format',
  usage: USAGE,
  summary: 'write a script as the editor exports it',
  async run(args, io) {
    const parsed = parseCommandArgs(args, {
      output: { type: 'string', short: 'o' },
      'in-place': { type: 'boolean' },
      check: { type: 'boolean' },
    });
    const refuse = (message: string) => {
      io.stderr(usageError('format', USAGE, message));
      return EXIT_FAILED;
    };
    if (!parsed.ok) return refuse(parsed.message);
    const { files, values } = parsed;
    const output = values.output as string | undefined;
    const inPlace = values['in-place'] === true;
    const check = values.check === true;
    if ([output !== undefined, inPlace, check].filter(Boolean).length > 1) {
      return refuse('-o, --in-place and --check go one at a time');
    }
    if (files.length === 0) return refuse('no file given');
    if (files.length > 1 && !inPlace && !check)
      return refuse('give one file, or --in-place or --check');

    let status = EXIT_OK;
    for (const path of files) {
      const read = await readScript(path, io);
      if (!read.ok) {
        io.stderr(`kvx-npd: ${read.message}\n`);
        status = EXIT_FAILED;
        continue;
      }
      const text = writeDialogueScript(read.file);
      if (check) {
        if (!holds(read.bytes, text)) {
          io.stdout(`${path}: not in the form the editor writes\n`);
          if (status === EXIT_OK) status = EXIT_FOUND;
        }
      } else if (inPlace) {
        if (!holds(read.bytes, text) && !(await write(io, path, text, true))) status = EXIT_FAILED;
      } else if (output !== undefined) {
        if (!(await write(io, output, text, false))) status = EXIT_FAILED;
      } else {
        io.stdout(text);
      }
    }
    return status;
  },
};
