import { DEFAULT_INTCHECK, DEFAULT_REACTION, newNodeId, type DialogueFile } from './model.ts';

/** The player text of a response made by the editor, linked or with a new node. */
export const NEW_RESPONSE_TEXT = 'New player response...';

/**
 * Appends a response to `nodeId` that leads to the node `targetId`, which already exists: no
 * node is added, so branches can meet again. Returns `file` itself when either node is missing.
 */
export function linkResponse(
  file: DialogueFile,
  nodeId: string,
  targetId: string,
  makeId: () => string = newNodeId,
): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined || !file.tree.has(targetId)) return file;
  const response = {
    id: makeId(),
    playertext: NEW_RESPONSE_TEXT,
    linkto: targetId,
    intcheck: DEFAULT_INTCHECK,
    reaction: DEFAULT_REACTION,
    notes: '',
  };
  return {
    ...file,
    tree: file.tree.set(nodeId, { ...node, options: [...node.options, response] }),
  };
}
