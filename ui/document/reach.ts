import type { DialogueFile, NodeMap } from './model.ts';
import { runSteps, type Steps } from './steps.ts';

/**
 * The nodes that some path from the root reaches, walking responses to their targets. Targets
 * missing from the tree are not walked. Kept per tree and root: the problems list, the
 * statistics and the chart all ask for the same document's answer.
 */
export function reachedNodeIds(file: DialogueFile): ReadonlySet<string> {
  return runSteps(reachedNodeIdsInSteps(file));
}

/** reachedNodeIds as steps: a walk of a large tree pauses after every NODES_PER_STEP nodes. */
export function* reachedNodeIdsInSteps(file: DialogueFile): Steps<ReadonlySet<string>> {
  const known = reachedByTree.get(file.tree)?.get(file.rootId);
  if (known !== undefined) return known;
  const reached = yield* walkFrom(file.tree, file.rootId);
  rememberReached(file, reached);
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

/** Nodes walked between two pauses. */
const NODES_PER_STEP = 2048;

function* walkFrom(tree: NodeMap, rootId: string): Steps<ReadonlySet<string>> {
  const reached = new Set<string>();
  if (!tree.has(rootId)) return reached;
  reached.add(rootId);
  const waiting = [rootId];
  let walked = 0;
  while (waiting.length > 0) {
    if (++walked % NODES_PER_STEP === 0) yield;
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
