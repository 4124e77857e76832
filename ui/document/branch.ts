import { KeyedMap } from './keyedMap.ts';
import { NEW_RESPONSE_TEXT } from './links.ts';
import {
  DEFAULT_INTCHECK,
  DEFAULT_REACTION,
  newNodeId,
  type DialogueFile,
  type DialogueNode,
} from './model.ts';
import { freeNodeName } from './nodeNames.ts';
import { PLACEHOLDER_WARNING } from './placeholders.ts';
import { freshIdMaker, responseIdsOf } from './responseIds.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';

/**
 * The branch of node `nodeId`, in walk order: the node and every node that can only be reached
 * through it, that is every node reached from it such that every path from the root to that
 * node passes through it. A link back to a hub the rest of the dialogue also reaches does not
 * pull the hub in. Empty when the node is missing.
 */
export function branchOf(file: DialogueFile, nodeId: string): string[] {
  if (!file.tree.has(nodeId)) return [];
  // Everything the root reaches without passing the node lies outside its branch.
  const outside = new Set<string>();
  if (nodeId !== file.rootId) reach(file, file.rootId, (id) => id !== nodeId, outside);
  const inside = new Set<string>();
  reach(file, nodeId, (id) => !outside.has(id), inside);
  return file.tree.keys().filter((id) => inside.has(id));
}

// Adds to `found` every node reached from `start` through nodes that `may` lets in.
function reach(
  file: DialogueFile,
  start: string,
  may: (id: string) => boolean,
  found: Set<string>,
): void {
  const stack = [start];
  found.add(start);
  while (stack.length > 0) {
    const node = file.tree.get(stack.pop() as string);
    if (node === undefined) continue;
    for (const { linkto } of node.options) {
      if (found.has(linkto) || !may(linkto) || !file.tree.has(linkto)) continue;
      found.add(linkto);
      stack.push(linkto);
    }
  }
}

/**
 * The branch of `nodeId` as the text of a small dialogue script with the document's metadata,
 * the node first as its root. Links out of the branch keep their targets' names.
 */
export function branchScript(file: DialogueFile, nodeId: string): string {
  const ids = branchOf(file, nodeId);
  const tree = KeyedMap.from(ids.map((id) => [id, file.tree.get(id) as DialogueNode] as const));
  return writeDialogueScript({ metadata: file.metadata, tree, rootId: nodeId });
}

/** Said when pasted text holds no dialogue script. */
export const NOT_A_SCRIPT_MESSAGE = 'The clipboard holds no dialogue script: nothing was pasted.';

/** A script read for pasting: its nodes, and the link targets it does not define. */
export interface Branch {
  readonly file: DialogueFile;
  /** Targets the text links to without defining them (the reader made placeholders). */
  readonly outside: ReadonlySet<string>;
}

/** Reads `text` with the script reader; a text that is no script gives NOT_A_SCRIPT_MESSAGE. */
export function readBranch(
  text: string,
  makeId?: () => string,
): { readonly branch: Branch } | { readonly error: string } {
  const outside = new Set<string>();
  const warn = (message: string) => {
    if (message.startsWith(PLACEHOLDER_WARNING)) {
      outside.add(message.slice(PLACEHOLDER_WARNING.length));
    }
  };
  try {
    const file = parseDialogueScript(text, makeId === undefined ? { warn } : { warn, makeId });
    return { branch: { file, outside } };
  } catch {
    return { error: NOT_A_SCRIPT_MESSAGE };
  }
}

export interface BranchPaste {
  readonly file: DialogueFile;
  /** The pasted root's name in the document; undefined when nothing was pasted. */
  readonly rootId: string | undefined;
  /** How many nodes came in. */
  readonly nodes: number;
  /** How many placeholders were made for targets neither the text nor the document holds. */
  readonly placeholders: number;
}

/**
 * Adds the nodes of `branch` to `file` and a response from node `nodeId` to the branch's root,
 * in one change. A name the document already uses gets a free one (see freeNodeName), and every
 * link inside the branch follows it. A link to a node the branch does not define keeps its
 * target: the document's node of that name, or else a placeholder as the reader makes one. Every
 * pasted response gets an id the document does not hold. Returns `file` itself when the node is
 * missing.
 */
export function pasteBranch(
  file: DialogueFile,
  nodeId: string,
  branch: Branch,
  makeId: () => string = newNodeId,
): BranchPaste {
  const node = file.tree.get(nodeId);
  if (node === undefined) return { file, rootId: undefined, nodes: 0, placeholders: 0 };
  const pasted = branch.file.tree;
  const names = new Map<string, string>();
  const given = new Set<string>();
  const isTaken = (name: string) => pasted.has(name) || given.has(name);
  for (const id of pasted.keys()) {
    if (branch.outside.has(id) || !file.tree.has(id)) continue;
    const name = freeNodeName(file, id, isTaken);
    names.set(id, name);
    given.add(name);
  }
  const freshId = freshIdMaker(responseIdsOf(file), makeId);
  let tree = file.tree;
  let nodes = 0;
  let placeholders = 0;
  for (const [id, value] of pasted.entries()) {
    if (branch.outside.has(id)) {
      if (tree.has(id)) continue;
      tree = tree.set(id, value);
      placeholders++;
      continue;
    }
    const name = names.get(id) ?? id;
    const options = value.options.map((option) => ({
      ...option,
      id: freshId(),
      linkto: names.get(option.linkto) ?? option.linkto,
    }));
    tree = tree.set(name, { ...value, id: name, options });
    nodes++;
  }
  const rootId = names.get(branch.file.rootId) ?? branch.file.rootId;
  const reach = {
    id: freshId(),
    playertext: NEW_RESPONSE_TEXT,
    linkto: rootId,
    intcheck: DEFAULT_INTCHECK,
    reaction: DEFAULT_REACTION,
    notes: '',
  };
  tree = tree.set(nodeId, { ...node, options: [...node.options, reach] });
  return { file: { ...file, tree }, rootId, nodes, placeholders };
}
