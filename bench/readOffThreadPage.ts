// Runs in the page under test (bundled by bench/readOffThread.ts): what reading a script in a
// worker would add to reading it on the page's thread. A worker's document reaches the page
// by structured clone, which keeps no class (the document's maps), so the page has to build
// the document again from what arrives.
import {
  decodeFileBytes,
  KeyedMap,
  parseDialogueScript,
  parseDialogueScriptInSlices,
  writeDialogueScript,
  type DialogueFile,
  type DialogueNode,
  type DialogueOption,
} from '../ui/document/index.ts';
import { generateDocument, type DocumentShape } from './flowDocuments.ts';

/** The flattest form a worker could post: every text in one list, the rest in numbers. */
interface FlatDocument {
  metadata: [string, string][];
  rootId: string;
  texts: string[];
  numbers: Int32Array;
}

function flatten(file: DialogueFile): FlatDocument {
  const texts: string[] = [];
  const numbers: number[] = [];
  for (const node of file.tree.values()) {
    texts.push(node.id, node.line, node.notes);
    numbers.push(node.is_wtg ? 1 : 0, node.options.length);
    for (const option of node.options) {
      texts.push(option.id, option.playertext, option.linkto, option.reaction, option.notes);
      numbers.push(option.intcheck ?? -1);
    }
  }
  return {
    metadata: file.metadata.entries(),
    rootId: file.rootId,
    texts,
    numbers: Int32Array.from(numbers),
  };
}

function rebuild(flat: FlatDocument): DialogueFile {
  const { texts, numbers } = flat;
  const nodes = KeyedMap.builder<DialogueNode>();
  let t = 0;
  let n = 0;
  while (n < numbers.length) {
    const id = texts[t++]!;
    const line = texts[t++]!;
    const notes = texts[t++]!;
    const isWtg = numbers[n++] === 1;
    const count = numbers[n++]!;
    const options: DialogueOption[] = [];
    for (let i = 0; i < count; i++) {
      options.push({
        id: texts[t++]!,
        playertext: texts[t++]!,
        linkto: texts[t++]!,
        reaction: texts[t++]!,
        notes: texts[t++]!,
        intcheck: numbers[n++]!,
      });
    }
    nodes.set(id, { id, line, notes, is_wtg: isWtg, options });
  }
  return { metadata: KeyedMap.from(flat.metadata), tree: nodes.build(), rootId: flat.rootId };
}

const timed = (work: () => unknown) => {
  const start = performance.now();
  work();
  return performance.now() - start;
};

/**
 * The least of `rounds` timings, in milliseconds (the least is the one a busy machine
 * disturbed least): reading in one go and in slices, cloning the document as objects and in
 * its flat form, and building it again from the flat form.
 */
export async function offThreadCosts(shape: DocumentShape, size: number, rounds: number) {
  const bytes = new TextEncoder().encode(writeDialogueScript(generateDocument(shape, size)));
  const least: Record<string, number> = {};
  const note = (name: string, ms: number) => (least[name] = Math.min(least[name] ?? Infinity, ms));
  for (let round = 0; round < rounds; round++) {
    let file: DialogueFile | undefined;
    const inSlices = async () => {
      const start = performance.now();
      await parseDialogueScriptInSlices(decodeFileBytes(bytes));
      note('read in slices', performance.now() - start);
    };
    // Each goes first every other round: whichever comes second may meet the garbage of the first.
    if (round % 2 === 1) await inSlices();
    note(
      'read in one go',
      timed(() => (file = parseDialogueScript(decodeFileBytes(bytes)))),
    );
    if (round % 2 === 0) await inSlices();
    const objects = {
      metadata: file!.metadata.entries(),
      rootId: file!.rootId,
      nodes: file!.tree.values(),
    };
    note(
      'clone as objects',
      timed(() => structuredClone(objects)),
    );
    const flat = flatten(file!);
    let copy: FlatDocument | undefined;
    note(
      'clone flat',
      timed(() => (copy = structuredClone(flat))),
    );
    note(
      'build from flat',
      timed(() => rebuild(copy!)),
    );
  }
  return least;
}
