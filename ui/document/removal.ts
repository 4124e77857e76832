import type { DialogueFile, DialogueNode } from './model.ts';

/**
 * Removes the response `optionId` from node `nodeId`; the node it led to stays. Returns `file`
 * itself when either is missing.
 */
export function removeResponse(file: DialogueFile, nodeId: string, optionId: string): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined || !node.options.some((option) => option.id === optionId)) return file;
  const options = node.options.filter((option) => option.id !== optionId);
  return { ...file, tree: file.tree.set(nodeId, { ...node, options }) };
}

export interface NodeDeletion {
  readonly file: DialogueFile;
  /** How many responses led to the node, and went with it. */
  readonly removedResponses: number;
}

/**
 * Removes node `nodeId` and every response anywhere that leads to it, in one change. The root
 * cannot go: for it, as for a missing node, the document comes back unchanged.
 */
export function deleteNode(file: DialogueFile, nodeId: string): NodeDeletion {
  if (nodeId === file.rootId || !file.tree.has(nodeId)) return { file, removedResponses: 0 };
  let tree = file.tree.delete(nodeId);
  let removedResponses = 0;
  for (const node of tree.values()) {
    const kept = withoutLinksTo(node, nodeId);
    if (kept === node) continue;
    removedResponses += node.options.length - kept.options.length;
    tree = tree.set(node.id, kept);
  }
  const own = file.tree.get(nodeId) as DialogueNode;
  removedResponses += own.options.filter((option) => option.linkto === nodeId).length;
  return { file: { ...file, tree }, removedResponses };
}

function withoutLinksTo(node: DialogueNode, target: string): DialogueNode {
  if (!node.options.some((option) => option.linkto === target)) return node;
  return { ...node, options: node.options.filter((option) => option.linkto !== target) };
}

/**
 * The node path once `nodeId` is gone: cut before its first step there, so the writer stands on
 * the node they came from; the root when nothing is left. The same list when it never went there.
 */
export function pathWithout(
  history: readonly string[],
  nodeId: string,
  rootId: string,
): readonly string[] {
  const at = history.indexOf(nodeId);
  if (at < 0) return history;
  return at === 0 ? [rootId] : history.slice(0, at);
}

/**
 * Moves the response `optionId` of node `nodeId` by `offset` places among its siblings (-1: up).
 * Returns `file` itself when it would leave the list or either is missing.
 */
export function moveResponse(
  file: DialogueFile,
  nodeId: string,
  optionId: string,
  offset: number,
): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined) return file;
  const from = node.options.findIndex((option) => option.id === optionId);
  const to = from + offset;
  if (from < 0 || offset === 0 || to < 0 || to >= node.options.length) return file;
  const options = node.options.slice();
  const [moved] = options.splice(from, 1);
  options.splice(to, 0, moved as (typeof options)[number]);
  return { ...file, tree: file.tree.set(nodeId, { ...node, options }) };
}
