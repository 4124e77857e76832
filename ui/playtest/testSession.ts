import type {
  DialogueFile,
  DialogueNode,
  DialogueOption,
  Metadata,
  NodeMap,
} from '../document/index.ts';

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

/**
 * What the player shows after a response's text: its intelligence check and its reaction,
 * "INT 6 · REACTION_ANGRY". A response without a check reads "no INT check", one with an
 * empty (or blank) reaction "no reaction", so a gap the script would carry shows in the test.
 */
export function responseCheckCaption(
  option: Pick<DialogueOption, 'intcheck' | 'reaction'>,
): string {
  const { intcheck } = option;
  // The script writes both as NaN.
  const check =
    intcheck === null || !Number.isFinite(intcheck) ? 'no INT check' : `INT ${intcheck}`;
  const reaction = option.reaction.trim() === '' ? 'no reaction' : option.reaction;
  return `${check} · ${reaction}`;
}

/** The response a digit key picks: "1" to "9" name the first nine, counted from 1. */
export function responseForKey(key: string, responseCount: number): number | null {
  if (key.length !== 1 || key < '1' || key > '9') return null;
  const index = Number(key) - 1;
  return index < responseCount ? index : null;
}

/** The path one line back: the last node dropped, the start node always kept. */
export function stepBack(path: readonly string[]): readonly string[] {
  return path.length > 1 ? path.slice(0, -1) : path;
}

/** The path back at the start node of the test. */
export function restart(path: readonly string[]): readonly string[] {
  return path.length > 1 ? path.slice(0, 1) : path;
}
