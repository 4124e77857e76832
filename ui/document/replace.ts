import type { DialogueFile, DialogueNode, DialogueOption } from './model.ts';

export interface TextReplace {
  /** The text to look for; an empty one finds nothing. */
  readonly find: string;
  readonly replacement: string;
  readonly caseSensitive: boolean;
}

export interface Replaced {
  readonly file: DialogueFile;
  /** How many places changed. */
  readonly count: number;
  /** The node of the last change; undefined when nothing changed. */
  readonly nodeId: string | undefined;
}

// Every character the pattern syntax gives a meaning, so the text is looked for as it stands.
const SYNTAX = /[\\^$.*+?()[\]{}|/]/g;

function patternOf({ find, caseSensitive }: TextReplace): RegExp | undefined {
  if (find === '') return undefined;
  return new RegExp(find.replace(SYNTAX, '\\$&'), caseSensitive ? 'gu' : 'giu');
}

/**
 * The texts a replace may change: the NPC line and notes of a node, the player text and notes of
 * each response. Never a name or a link target, so no link can break.
 */
function replacedIn(
  node: DialogueNode,
  pattern: RegExp,
  replacement: string,
  limit: number,
): { node: DialogueNode; count: number } {
  let count = 0;
  const replace = (text: string): string => {
    if (count >= limit) return text;
    pattern.lastIndex = 0;
    return text.replace(pattern, (found) => {
      if (count >= limit) return found;
      count++;
      return replacement;
    });
  };
  const line = replace(node.line);
  const notes = replace(node.notes);
  let optionsChanged = false;
  const options = node.options.map((option): DialogueOption => {
    const playertext = replace(option.playertext);
    const optionNotes = replace(option.notes);
    if (playertext === option.playertext && optionNotes === option.notes) return option;
    optionsChanged = true;
    return { ...option, playertext, notes: optionNotes };
  });
  if (line === node.line && notes === node.notes && !optionsChanged) return { node, count: 0 };
  return {
    node: { ...node, line, notes, options: optionsChanged ? options : node.options },
    count,
  };
}

/** Replaces every place of the text in one change. */
export function replaceAll(file: DialogueFile, replace: TextReplace): Replaced {
  const pattern = patternOf(replace);
  if (pattern === undefined) return { file, count: 0, nodeId: undefined };
  let tree = file.tree;
  let count = 0;
  let nodeId: string | undefined;
  for (const node of file.tree.values()) {
    const result = replacedIn(node, pattern, replace.replacement, Infinity);
    if (result.node === node) continue;
    tree = tree.set(node.id, result.node);
    count += result.count;
    nodeId = node.id;
  }
  return { file: count === 0 ? file : { ...file, tree }, count, nodeId };
}

/**
 * Replaces the first place of the text at node `fromId` or after it in walk order, going round to
 * the first node after the last; inside a node: line, notes, then each response's player text
 * and notes.
 */
export function replaceNext(file: DialogueFile, replace: TextReplace, fromId: string): Replaced {
  const pattern = patternOf(replace);
  if (pattern === undefined) return { file, count: 0, nodeId: undefined };
  const keys = file.tree.keys();
  const start = Math.max(0, keys.indexOf(fromId));
  for (let step = 0; step < keys.length; step++) {
    const node = file.tree.get(keys[(start + step) % keys.length] as string) as DialogueNode;
    const result = replacedIn(node, pattern, replace.replacement, 1);
    if (result.node === node) continue;
    return {
      file: { ...file, tree: file.tree.set(node.id, result.node) },
      count: 1,
      nodeId: node.id,
    };
  }
  return { file, count: 0, nodeId: undefined };
}

/** How many places of the text the document holds. */
export function countMatches(file: DialogueFile, replace: TextReplace): number {
  return replaceAll(file, replace).count;
}
