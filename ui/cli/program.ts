import { version } from '../../package.json';
import { EXIT_FAILED, EXIT_OK, type Command, type CommandIo } from './command.ts';

export const VERSION = version;

/** The text of `kvx-npd --help`. */
export function helpText(commands: readonly Command[]): string {
  return (
    'Usage: kvx-npd COMMAND [OPTIONS] FILE...\n' +
    '\n' +
    'Checks, describes and rewrites Cinderwake dialogue scripts (.npd) with the\n' +
    "editor's own reader, writer and checks.\n" +
    '\n' +
    'Commands:\n' +
    commands.map((command) => `  ${command.usage}\n      ${command.summary}\n`).join('') +
    '\n' +
    'Options:\n' +
    "  -h, --help     show this text (after a command: that command's usage)\n" +
    '  -V, --version  show the version\n' +
    '\n' +
    'Exit status: 0 when all is well, 1 when a script has a problem (check) or is\n' +
    'not in the written form (format --check), 2 on bad usage or a file that\n' +
    'cannot be read or is no script.\n'
  );
}

/** Runs one command line (without the program's name) against `io`; the exit status. */
export async function runProgram(
  argv: readonly string[],
  commands: readonly Command[],
  io: CommandIo,
): Promise<number> {
  const [first, ...rest] = argv;
  if (first === '-h' || first === '--help' || first === 'help') {
    io.stdout(helpText(commands));
    return EXIT_OK;
  }
  if (first === '-V' || first === '--version') {
    io.stdout(`kvx-npd ${VERSION}\n`);
    return EXIT_OK;
  }
  const command = commands.find((candidate) => candidate.name === first);
  if (command === undefined) {
    const what = first === undefined ? 'no command given' : `unknown command or option '${first}'`;
    io.stderr(`kvx-npd: ${what}\n${helpText(commands)}`);
    return EXIT_FAILED;
  }
  if (rest.includes('-h') || rest.includes('--help')) {
    io.stdout(`Usage: kvx-npd ${command.usage}\n${command.summary}\n`);
    return EXIT_OK;
  }
  return command.run(rest, io);
}
