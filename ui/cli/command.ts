/**
 * The world as one sub-command of `kvx-npd` sees it: files to read, the two output streams, and
 * new files to write. The entry point hands over Node's real ones; tests hand over fakes.
 */
export interface CommandIo {
  /** The file's bytes; rejects with a message that names the file when it cannot be read. */
  readFile(path: string): Promise<Uint8Array>;
  stdout(text: string): void;
  stderr(text: string): void;
  /**
   * Writes a file; without `overwrite`, an existing file is never replaced (rejects instead),
   * and nothing is left behind when the write fails.
   */
  writeFile(path: string, content: string, options: { readonly overwrite: boolean }): Promise<void>;
}

/** One sub-command: `kvx-npd NAME ...`. Its run resolves to the process's exit status. */
export interface Command {
  readonly name: string;
  /** One line for the usage text, such as "check [--json] FILE...". */
  readonly usage: string;
  /** What it does, in a few words, for `--help`. */
  readonly summary: string;
  run(args: readonly string[], io: CommandIo): Promise<number>;
}

/** Exit statuses shared by every command. */
export const EXIT_OK = 0;
/** A script has a problem (check) or is not in its written form (format --check). */
export const EXIT_FOUND = 1;
/** Bad usage, or a file that cannot be read or is no script. */
export const EXIT_FAILED = 2;
