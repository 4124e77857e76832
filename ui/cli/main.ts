// The `kvx-npd` program: the editor's reader, writer and checks for scripts and pipelines.
import { COMMANDS } from './commands.ts';
import { nodeIo } from './nodeIo.ts';
import { runProgram } from './program.ts';

runProgram(process.argv.slice(2), COMMANDS, nodeIo).then(
  (status) => {
    process.exitCode = status;
  },
  (error: unknown) => {
    process.stderr.write(`kvx-npd: ${error instanceof Error ? error.message : String(error)}\n`);
    process.exitCode = 2;
  },
);
