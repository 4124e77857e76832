import { randomBytes } from 'node:crypto';
import { chmod, link, readFile, rename, stat, unlink, writeFile } from 'node:fs/promises';
import { basename, dirname, join } from 'node:path';
import type { CommandIo } from './command.ts';

const REASONS: Record<string, string> = {
  ENOENT: 'no such file',
  EACCES: 'permission denied',
  EISDIR: 'is a directory',
  EEXIST: 'already exists (kvx-npd never writes over a file; use --in-place for the script itself)',
  ENOTDIR: 'a part of the path is no folder',
};

function failure(path: string, error: unknown): Error {
  const code = (error as { code?: unknown } | null)?.code;
  const reason =
    typeof code === 'string' && REASONS[code] !== undefined
      ? REASONS[code]
      : error instanceof Error
        ? error.message
        : String(error);
  return new Error(`${path}: ${reason}`);
}

// A reader that stops early (`kvx-npd check ... | head`) closes the pipe: the rest of the output
// is dropped, and the command still ends with its own status.
let stdoutClosed = false;
process.stdout.on('error', (error: NodeJS.ErrnoException) => {
  if (error.code !== 'EPIPE') throw error;
  stdoutClosed = true;
});

/** The real files and streams of the process. */
export const nodeIo: CommandIo = {
  async readFile(path) {
    try {
      return new Uint8Array(await readFile(path));
    } catch (error) {
      throw failure(path, error);
    }
  },
  stdout: (text) => {
    if (!stdoutClosed) process.stdout.write(text);
  },
  stderr: (text) => void process.stderr.write(text),
  async writeFile(path, content, { overwrite }) {
    // The text goes to a new file beside the target first, so a failed write leaves nothing
    // half-written; then it takes the target's name: a rename replaces, a link never does.
    const temporary = join(
      dirname(path),
      `.${basename(path)}.${randomBytes(6).toString('hex')}.tmp`,
    );
    try {
      await writeFile(temporary, content, { flag: 'wx' });
      if (overwrite) {
        // The script keeps its permissions.
        await chmod(temporary, (await stat(path)).mode & 0o7777);
        await rename(temporary, path);
        return;
      }
      await link(temporary, path).catch(async (error: unknown) => {
        // Some file systems have no hard links: a write that refuses an existing file instead.
        const code = (error as { code?: unknown } | null)?.code;
        if (code !== 'EPERM' && code !== 'ENOTSUP' && code !== 'EOPNOTSUPP') throw error;
        await writeFile(path, content, { flag: 'wx' });
      });
    } catch (error) {
      throw failure(path, error);
    } finally {
      await unlink(temporary).catch(() => {});
    }
  },
};
