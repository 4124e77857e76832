import { decodeFileBytes, parseDialogueScript, type DialogueFile } from '../document/index.ts';
import type { CommandIo } from './command.ts';

/** A script read from a file, or why it could not be: the reader's own message, with the file. */
export type ReadResult =
  | { readonly ok: true; readonly file: DialogueFile; readonly bytes: Uint8Array }
  | { readonly ok: false; readonly message: string };

/**
 * Reads `path` the way the page reads a picked file: its bytes decoded by their byte-order
 * mark, then the page's reader. Placeholder warnings stay quiet: the checks name those links.
 */
export async function readScript(path: string, io: CommandIo): Promise<ReadResult> {
  let bytes: Uint8Array;
  try {
    bytes = await io.readFile(path);
  } catch (error) {
    return { ok: false, message: messageOf(error) };
  }
  try {
    const file = parseDialogueScript(decodeFileBytes(bytes), { warn: () => {} });
    return { ok: true, file, bytes };
  } catch (error) {
    return { ok: false, message: `${path}: ${messageOf(error)}` };
  }
}

export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
