// Runs in the page under test (bundled by bench/readerProbe.ts): the reader's own time on the
// file the bench opens, in the engine that shows the page. The file is picked into an input of
// the probe's own, outside the page's root, so the page itself never sees it.
import { decodeFileBytes, parseDialogueScript } from '../ui/document/index.ts';
import { readExactCopy } from '../ui/document/exactCopy.ts';
import { nodeIdsAt } from '../ui/document/nodeId.ts';
import { addPlaceholders } from '../ui/document/placeholders.ts';
import { readScriptContent } from '../ui/document/scriptReader.ts';
import { median } from './typingProbe.ts';

/** Milliseconds of the first read of the picked file, by phase, and a warm read beside it. */
export interface ReaderFigures {
  /** From the pick (the change event) to the file's bytes in hand. */
  bytes: number;
  /** The bytes to text. */
  decode: number;
  /** The text's lines read into nodes and responses (the exact-copy check included). */
  lines: number;
  /** The placeholders added and the maps built: the document. */
  document: number;
  /** All four: the first read of the file in this page. */
  first: number;
  /** The median of a few reads of the same bytes once warm (decode and read, no bytes). */
  warm: number;
}

/** Where a bench picks the file to read. */
export const READER_INPUT = 'input#kvx-reader-file';

/**
 * Adds the probe's file input; a file picked into it is read once as the page reads a picked
 * file (its bytes, decoded, read in one go), timed by phase, then `warmRounds` times more.
 * The figures land in `window.kvxReaderFigures` (an error's text in `kvxReaderError`).
 */
export function install(warmRounds: number): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.id = 'kvx-reader-file';
  input.hidden = true;
  document.body.append(input);
  input.addEventListener('change', (event) => {
    const picked = input.files?.[0];
    if (picked === undefined) return;
    readPicked(picked, event.timeStamp, warmRounds).then(
      (figures) => Object.assign(window, { kvxReaderFigures: figures }),
      (error: unknown) => Object.assign(window, { kvxReaderError: String(error) }),
    );
  });
}

// The steps of parseDialogueScript on a plain script, one by one, so each can be timed.
async function readPicked(picked: Blob, from: number, warmRounds: number): Promise<ReaderFigures> {
  const bytes = new Uint8Array(await picked.arrayBuffer());
  const gotBytes = performance.now();
  const text = decodeFileBytes(bytes);
  const decoded = performance.now();
  if (readExactCopy(text) !== undefined) throw new Error('the probe reads plain scripts only');
  const content = readScriptContent(text, nodeIdsAt(Date.now()));
  const read = performance.now();
  if (content.rootId === undefined) throw new Error('no root');
  addPlaceholders(content.nodes, (message) => console.warn(message));
  const file = { metadata: content.metadata.build(), tree: content.nodes.build() };
  const built = performance.now();
  if (file.tree.size === 0) throw new Error('no nodes');
  const warm: number[] = [];
  for (let round = 0; round < warmRounds; round++) {
    const start = performance.now();
    parseDialogueScript(decodeFileBytes(bytes));
    warm.push(performance.now() - start);
  }
  return {
    bytes: gotBytes - from,
    decode: decoded - gotBytes,
    lines: read - decoded,
    document: built - read,
    first: built - from,
    warm: median(warm),
  };
}
