import { findProblemsAfresh, type Problem } from '../document/index.ts';
import { parseCommandArgs, usageError } from './args.ts';
import { EXIT_FAILED, EXIT_FOUND, EXIT_OK, type Command } from './command.ts';
import { readScript } from './readScript.ts';

const USAGE = 'check [--json] FILE...';

/** A problem as JSON: the node, the response's place (from 0) where it is about one. */
function problemJson(problem: Problem) {
  return {
    kind: problem.kind,
    node: problem.nodeId,
    ...(problem.responseIndex === undefined ? {} : { response: problem.responseIndex }),
    message: problem.message,
  };
}

export const checkCommand: Command = {
  name: 'check',
  usage: USAGE,
  summary: 'list what each script leaves unfinished or broken',
  async run(args, io) {
    const parsed = parseCommandArgs(args, { json: { type: 'boolean' } });
    if (!parsed.ok) {
      io.stderr(usageError('check', USAGE, parsed.message));
      return EXIT_FAILED;
    }
    if (parsed.files.length === 0) {
      io.stderr(usageError('check', USAGE, 'no file given'));
      return EXIT_FAILED;
    }
    const json = parsed.values.json === true;
    let status = EXIT_OK;
    for (const path of parsed.files) {
      const read = await readScript(path, io);
      if (!read.ok) {
        io.stderr(`kvx-npd: ${read.message}\n`);
        if (json) io.stdout(JSON.stringify({ file: path, error: read.message }) + '\n');
        status = EXIT_FAILED;
        continue;
      }
      const problems = findProblemsAfresh(read.file);
      if (problems.length > 0 && status === EXIT_OK) status = EXIT_FOUND;
      if (json) {
        io.stdout(JSON.stringify({ file: path, problems: problems.map(problemJson) }) + '\n');
      } else {
        for (const problem of problems) {
          io.stdout(`${path}:${problem.nodeId}: ${problem.kind}: ${problem.message}\n`);
        }
      }
    }
    return status;
  },
};
