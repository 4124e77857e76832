// Runs in the page under test (bundled by bench/readerProbe.ts): the reader's own time on a
// generated script, in the engine that shows the page.
import { decodeFileBytes, parseDialogueScript, writeDialogueScript } from '../ui/document/index.ts';
import { median } from './typingProbe.ts';
import { generateDocument, type DocumentShape } from './flowDocuments.ts';

/**
 * Milliseconds to decode the bytes of the script of `shape` and `size` and read them into a
 * document in one go (the median of `rounds`); the bytes are those of the file the bench opens.
 */
export function readerMs(shape: DocumentShape, size: number, rounds: number): number {
  const bytes = new TextEncoder().encode(writeDialogueScript(generateDocument(shape, size)));
  const times: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    parseDialogueScript(decodeFileBytes(bytes));
    times.push(performance.now() - start);
  }
  return median(times);
}
