import { parseArgs, type ParseArgsConfig } from 'node:util';

/** What a command's arguments hold, or the message that refuses them. */
export type ParsedArgs =
  | {
      readonly ok: true;
      readonly values: Readonly<Record<string, string | boolean | undefined>>;
      readonly files: readonly string[];
    }
  | { readonly ok: false; readonly message: string };

/** The command's options and files; an unknown option or a missing value is refused. */
export function parseCommandArgs(
  args: readonly string[],
  options: NonNullable<ParseArgsConfig['options']>,
): ParsedArgs {
  try {
    const { values, positionals } = parseArgs({
      args: [...args],
      options,
      allowPositionals: true,
      strict: true,
    });
    return {
      ok: true,
      values: values as Record<string, string | boolean | undefined>,
      files: positionals,
    };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}

/** The refusal of a command line: what is wrong, then how the command is used. */
export function usageError(name: string, usage: string, message: string): string {
  return `kvx-npd ${name}: ${message}\nUsage: kvx-npd ${usage}\n`;
}
