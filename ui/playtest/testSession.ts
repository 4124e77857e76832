import type { DialogueFile, DialogueNode, Metadata, NodeMap } from '../document/index.ts';

/**
 * The start node the setup offers first: the first key in walk order. The empty key
 * is a legal node id but can never start a test, so it is not preselected.
 */
export function initialSelection(tree: NodeMap): string | null {
  const first = tree.keys()[0];
  return first === undefined || first === '' ? null : first;
}

/** True when a test can start from `selection`. */
export function canStartFrom(selection: string | null): selection is string {
  return selection !== null && selection !== '';
}

/** The node the player stands on: the last of the path, looked up in the document. */
export function currentNode(file: DialogueFile, history: readonly string[]): DialogueNode | null {
  const id = history[history.length - 1];
  if (id === undefined) return null;
  return file.tree.get(id) ?? null;
}

/** "<speaker>:" above the NPC's line, with "???" for a speaker nobody named. */
export function speakerCaption(metadata: Metadata): string {
  const name = metadata.get('NPCName');
  return `${name === undefined || name === '' ? '???' : name}:`;
}

/** The text of the response button at `index` (counted from 0). */
export function responseCaption(index: number, playertext: string): string {
  return `${index + 1}. ${playertext}`;
}
