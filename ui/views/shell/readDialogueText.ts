import { decodeFileBytes } from '../../document/index.ts';

/** The text of a picked file, decoded by its byte-order mark (UTF-8 when there is none). */
export async function readDialogueText(picked: Blob): Promise<string> {
  return decodeFileBytes(new Uint8Array(await picked.arrayBuffer()));
}
