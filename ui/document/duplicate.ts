import { NEW_RESPONSE_TEXT } from './links.ts';
import {
  DEFAULT_INTCHECK,
  DEFAULT_REACTION,
  newNodeId,
  type DialogueFile,
  type DialogueNode,
} from './model.ts';
import { freeNodeName } from './nodeNames.ts';
import { freshIdMaker, responseIdsOf } from './responseIds.ts';

export interface NodeDuplicate {
  readonly file: DialogueFile;
  /** The copy's name; undefined when nothing was copied. */
  readonly copyId: string | undefined;
}

/**
 * Copies node `nodeId` under a new readable name (see freeNodeName), with its line, notes,
 * flag and responses (new response ids, the same targets), and adds a response to the copy to
 * node `fromId`, the node the writer came from (the root when the node is the root). Returns
 * `file` itself when either node is missing.
 */
export function duplicateNode(
  file: DialogueFile,
  nodeId: string,
  fromId: string,
  makeId: () => string = newNodeId,
): NodeDuplicate {
  const node = file.tree.get(nodeId);
  const from = file.tree.get(fromId);
  if (node === undefined || from === undefined) return { file, copyId: undefined };
  const copyId = freeNodeName(file, nodeId);
  const freshId = freshIdMaker(responseIdsOf(file), makeId);
  const copy: DialogueNode = {
    ...node,
    id: copyId,
    options: node.options.map((option) => ({ ...option, id: freshId() })),
  };
  const reach = {
    id: freshId(),
    playertext: NEW_RESPONSE_TEXT,
    linkto: copyId,
    intcheck: DEFAULT_INTCHECK,
    reaction: DEFAULT_REACTION,
    notes: '',
  };
  const tree = file.tree.set(copyId, copy);
  return {
    file: { ...file, tree: tree.set(fromId, { ...from, options: [...from.options, reach] }) },
    copyId,
  };
}
