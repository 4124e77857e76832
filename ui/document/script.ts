import { exactCopyBlockInSteps, exactNodes, readExactCopy } from './exactCopy.ts';
import { KeyedMap, type KeyedMapBuilder } from './keyedMap.ts';
import type { DialogueFile, DialogueNode } from './model.ts';
import { nodeIdsAt } from './nodeId.ts';
import { addPlaceholders } from './placeholders.ts';
import { NEAREST_PLAIN_FORM, plainLosesSomethingInSteps } from './plainForm.ts';
import { readScriptContent, readScriptContentInSteps, type ScriptContent } from './scriptReader.ts';
import { writeScriptInSteps } from './scriptWriter.ts';
import { runInSlices, runSteps, type SliceOptions, type Steps } from './steps.ts';

export const INVALID_FILE_MESSAGE = 'Invalid or empty NPD file: No valid root node found.';

export interface ReadOptions {
  /** Where placeholder warnings go (the console by default). */
  readonly warn?: (message: string) => void;
  /** Makes response ids (new ids of the `newNodeId` form by default). */
  readonly makeId?: () => string;
}

/**
 * Reads a dialogue script. A valid exact copy at its end is read instead of the plain
 * text. Fails only with INVALID_FILE_MESSAGE, when the text has no node with a
 * non-empty id.
 */
export function parseDialogueScript(text: string, options: ReadOptions = {}): DialogueFile {
  const { warn, makeId } = readSettings(options);
  return fromExactCopy(text, makeId, warn) ?? fromContent(readScriptContent(text, makeId), warn);
}

export interface SlicedReadOptions extends ReadOptions, SliceOptions {}

/**
 * parseDialogueScript spread over several tasks, so the page keeps answering input while
 * a large script is read: the same result and the same failure. An exact copy is still
 * read in one go.
 */
export async function parseDialogueScriptInSlices(
  text: string,
  options: SlicedReadOptions = {},
): Promise<DialogueFile> {
  const { warn, makeId } = readSettings(options);
  const fromCopy = fromExactCopy(text, makeId, warn);
  if (fromCopy !== undefined) return fromCopy;
  return fromContent(await runInSlices(readScriptContentInSteps(text, makeId), options), warn);
}

function readSettings(options: ReadOptions) {
  return {
    warn: options.warn ?? ((message: string) => console.warn(message)),
    // One clock reading per read: the ids still differ in their random parts.
    makeId: options.makeId ?? nodeIdsAt(Date.now()),
  };
}

/** The document held in a valid exact copy at the text's end, if there is one. */
function fromExactCopy(
  text: string,
  makeId: () => string,
  warn: (message: string) => void,
): DialogueFile | undefined {
  const exact = readExactCopy(text);
  if (exact === undefined) return undefined;
  const nodes = exactNodes(exact, makeId);
  if (!nodes.has(exact.rootId)) return undefined;
  return finish(KeyedMap.from(exact.metadata), nodes, exact.rootId, warn);
}

function fromContent(content: ScriptContent, warn: (message: string) => void): DialogueFile {
  if (content.rootId === undefined) throw new Error(INVALID_FILE_MESSAGE);
  return finish(content.metadata.build(), content.nodes, content.rootId, warn);
}

function finish(
  metadata: KeyedMap<string>,
  nodes: KeyedMapBuilder<DialogueNode>,
  rootId: string,
  warn: (message: string) => void,
): DialogueFile {
  addPlaceholders(nodes, warn);
  return { metadata, tree: nodes.build(), rootId };
}

/**
 * Writes a dialogue script. Documents the plain format carries unchanged are written
 * exactly in it; any other gets the nearest plain text followed by an exact copy.
 */
export function writeDialogueScript(file: DialogueFile): string {
  return runSteps(writeDialogueScriptInSteps(file));
}

/** writeDialogueScript as steps, so a large document can be written over several tasks. */
export function* writeDialogueScriptInSteps(file: DialogueFile): Steps<string> {
  if (!(yield* plainLosesSomethingInSteps(file))) return yield* writeScriptInSteps(file);
  const plainPart = yield* writeScriptInSteps(file, NEAREST_PLAIN_FORM);
  return plainPart + (yield* exactCopyBlockInSteps(file, plainPart));
}
