import type { DialogueFile, NodeMap } from './model.ts';

/**
 * The nodes that some path from the root reaches, walking responses to their targets. Targets
 * missing from the tree are not walked. Kept per tree and root: the problems list, the
 * statistics and the chart all ask for the same document's answer.
 */
export function reachedNodeIds(file: DialogueFile): ReadonlySet<string> {
  let byRoot = reachedByTree.get(file.tree);
  if (byRoot === undefined) {
    byRoot = new Map();
    reachedByTree.set(file.tree, byRoot);
  }
  let reached = byRoot.get(file.rootId);
  if (reached === undefined) {
    reached = walkFrom(file.tree, file.rootId);
    byRoot.set(file.rootId, reached);
  }
  return reached;
}

/** Keeps `reached` as the answer for `file`, found by following an edit from an earlier state. */
export function rememberReached(file: DialogueFile, reached: ReadonlySet<string>): void {
  let byRoot = reachedByTree.get(file.tree);
  if (byRoot === undefined) {
    byRoot = new Map();
    reachedByTree.set(file.tree, byRoot);
  }
  byRoot.set(file.rootId, reached);
}

const reachedByTree = new WeakMap<NodeMap, Map<string, ReadonlySet<string>>>();

function walkFrom(tree: NodeMap, rootId: string): ReadonlySet<string> {
  const reached = new Set<string>();
  if (!tree.has(rootId)) return reached;
  reached.add(rootId);
  const waiting = [rootId];
  while (waiting.length > 0) {
    const node = tree.get(waiting.pop() as string);
    if (node === undefined) continue;
    for (const option of node.options) {
      const target = option.linkto;
      if (reached.has(target) || !tree.has(target)) continue;
      reached.add(target);
      waiting.push(target);
    }
  }
  return reached;
}
