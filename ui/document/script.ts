import { exactCopyBlock, exactNodes, readExactCopy } from './exactCopy.ts';
import { KeyedMap, type KeyedMapBuilder } from './keyedMap.ts';
import type { DialogueFile, DialogueNode } from './model.ts';
import { nodeIdsAt } from './nodeId.ts';
import { addPlaceholders } from './placeholders.ts';
import { NEAREST_PLAIN_FORM, plainLosesSomething } from './plainForm.ts';
import { readScriptContent } from './scriptReader.ts';
import { writeScript } from './scriptWriter.ts';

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
  const warn = options.warn ?? ((message: string) => console.warn(message));
  // One clock reading per read: the ids still differ in their random parts.
  const makeId = options.makeId ?? nodeIdsAt(Date.now());
  const exact = readExactCopy(text);
  if (exact !== undefined) {
    const nodes = exactNodes(exact, makeId);
    if (nodes.has(exact.rootId)) {
      return finish(KeyedMap.from(exact.metadata), nodes, exact.rootId, warn);
    }
  }
  const content = readScriptContent(text, makeId);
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
  if (!plainLosesSomething(file)) return writeScript(file);
  const plainPart = writeScript(file, NEAREST_PLAIN_FORM);
  return plainPart + exactCopyBlock(file, plainPart);
}
