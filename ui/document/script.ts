import { exactCopyBlock, exactNodes, readExactCopy } from './exactCopy.ts';
import { KeyedMap } from './keyedMap.ts';
import type { DialogueFile, DialogueNode } from './model.ts';
import { newNodeId } from './nodeId.ts';
import { addPlaceholders } from './placeholders.ts';
import { NEAREST_PLAIN_FORM, plainLosesSomething } from './plainForm.ts';
import { readScriptContent } from './scriptReader.ts';
import { writeScript } from './scriptWriter.ts';

export const INVALID_FILE_MESSAGE = 'Invalid or empty NPD file: No valid root node found.';

export interface ReadOptions {
  /** Where placeholder warnings go (the console by default). */
  readonly warn?: (message: string) => void;
  /** Makes response ids (`newNodeId` by default). */
  readonly makeId?: () => string;
}

/**
 * Reads a dialogue script. A valid exact copy at its end is read instead of the plain
 * text. Fails only with INVALID_FILE_MESSAGE, when the text has no node with a
 * non-empty id.
 */
export function parseDialogueScript(text: string, options: ReadOptions = {}): DialogueFile {
  const warn = options.warn ?? ((message: string) => console.warn(message));
  const makeId = options.makeId ?? responseIds();
  const exact = readExactCopy(text);
  if (exact !== undefined) {
    const nodes = exactNodes(exact, makeId);
    if (nodes.has(exact.rootId)) {
      return finish(new Map(exact.metadata), nodes, exact.rootId, warn);
    }
  }
  const content = readScriptContent(text, makeId);
  if (content.rootId === undefined) throw new Error(INVALID_FILE_MESSAGE);
  return finish(content.metadata, content.nodes, content.rootId, warn);
}

function finish(
  metadata: Map<string, string>,
  nodes: Map<string, DialogueNode>,
  rootId: string,
  warn: (message: string) => void,
): DialogueFile {
  addPlaceholders(nodes, warn);
  return { metadata: KeyedMap.from(metadata), tree: KeyedMap.from(nodes), rootId };
}

// One clock reading per read, and no id given twice within it (a large file holds
// enough responses for the random parts to meet now and then).
function responseIds(): () => string {
  const now = Date.now();
  const given = new Set<string>();
  return () => {
    let id = newNodeId(now);
    while (given.has(id)) id = newNodeId(now);
    given.add(id);
    return id;
  };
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
