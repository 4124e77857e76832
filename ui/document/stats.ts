import type { DialogueFile, DialogueNode, DialogueOption, NodeMap } from './model.ts';
import { isPlaceholderNode } from './problems.ts';
import { reachedNodeIdsInSteps } from './reach.ts';
import { NODES_PER_STEP } from './scriptWriter.ts';
import { runSteps, type Steps } from './steps.ts';

/** The figures a writer and a producer ask for about a script. */
export interface DialogueStats {
  /** Words in the NPC lines of every node the script defines. */
  readonly lineWords: number;
  /** Words in the player texts of every response. */
  readonly responseWords: number;
  readonly nodes: number;
  /** Nodes some path from the root reaches, the root among them. */
  readonly reachedNodes: number;
  readonly responses: number;
  /** Reached nodes without responses: where a conversation can end. */
  readonly endings: number;
  /**
   * NPC lines on the longest way from the root. A response back to a node already on the way
   * is not followed again, so loops count once.
   */
  readonly longestPath: number;
  /** Seconds to read every line and player text at READING_WORDS_PER_MINUTE. */
  readonly readingSeconds: number;
}

/** A relaxed reading pace for text on screen. */
export const READING_WORDS_PER_MINUTE = 200;

/**
 * The statistics of `file`. Word counts are kept per node value; after an edit that changed
 * texts but no link, the last figures are brought up to date from the changed nodes alone.
 */
export function dialogueStats(file: DialogueFile): DialogueStats {
  return runSteps(dialogueStatsInSteps(file));
}

/**
 * The statistics of `file` when they follow from the last ones without a count (an edit of texts
 * alone, or the same document); otherwise undefined.
 */
export function quickDialogueStats(file: DialogueFile): DialogueStats | undefined {
  const previous = last;
  const followed = previous === undefined ? undefined : followTextEdit(previous, file);
  if (followed !== undefined) last = { tree: file.tree, rootId: file.rootId, stats: followed };
  return followed;
}

/**
 * dialogueStats as steps: a count of the whole document pauses after every NODES_PER_STEP
 * nodes, so it can run over several tasks; an edit of texts alone takes no pause.
 */
export function* dialogueStatsInSteps(file: DialogueFile): Steps<DialogueStats> {
  const previous = last;
  const followed = previous === undefined ? undefined : followTextEdit(previous, file);
  const stats = followed ?? (yield* countWhole(file));
  last = { tree: file.tree, rootId: file.rootId, stats };
  return stats;
}

let last: { tree: NodeMap; rootId: string; stats: DialogueStats } | undefined;

function* countWhole(file: DialogueFile): Steps<DialogueStats> {
  const reached = yield* reachedNodeIdsInSteps(file);
  let lineWords = 0;
  let responseWords = 0;
  let responses = 0;
  let endings = 0;
  let counted = 0;
  for (const node of file.tree.values()) {
    if (++counted % NODES_PER_STEP === 0) yield;
    const words = wordsOf(node);
    lineWords += words.line;
    responseWords += words.responses;
    responses += node.options.length;
    if (node.options.length === 0 && reached.has(node.id)) endings++;
  }
  return withReadingTime({
    lineWords,
    responseWords,
    nodes: file.tree.size,
    reachedNodes: reached.size,
    responses,
    endings,
    longestPath: yield* longestPathFrom(file.tree, file.rootId),
  });
}

// Only the words can differ when the same nodes lead to the same places as before.
function followTextEdit(
  previous: { tree: NodeMap; rootId: string; stats: DialogueStats },
  file: DialogueFile,
): DialogueStats | undefined {
  if (previous.rootId !== file.rootId) return undefined;
  const changed = file.tree.changedKeys(previous.tree);
  if (changed === undefined) return undefined;
  let { lineWords, responseWords } = previous.stats;
  for (const id of changed) {
    const before = previous.tree.get(id) as DialogueNode;
    const after = file.tree.get(id) as DialogueNode;
    if (!sameLinks(before, after)) return undefined;
    const old = wordsOf(before);
    const now = wordsOf(after);
    lineWords += now.line - old.line;
    responseWords += now.responses - old.responses;
  }
  return withReadingTime({ ...previous.stats, lineWords, responseWords });
}

function sameLinks(before: DialogueNode, after: DialogueNode): boolean {
  if (isPlaceholderNode(before) !== isPlaceholderNode(after)) return false;
  if (before.options === after.options) return true;
  return (
    before.options.length === after.options.length &&
    before.options.every((option, i) => option.linkto === after.options[i]?.linkto)
  );
}

function withReadingTime(stats: Omit<DialogueStats, 'readingSeconds'>): DialogueStats {
  const words = stats.lineWords + stats.responseWords;
  return { ...stats, readingSeconds: Math.round((words * 60) / READING_WORDS_PER_MINUTE) };
}

/**
 * The words of `text`: runs of letters and digits, with inner apostrophes and hyphens ("don't",
 * "well-met"); "..." and other punctuation count for none. A loop over the characters: a
 * Unicode-aware pattern over every line of a large script took several frames.
 */
export function countWords(text: string): number {
  let count = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (isWordCode(code, text, i)) {
      if (!inWord) count++;
      inWord = true;
    } else if (inWord && isJoiner(code) && isWordCode(text.charCodeAt(i + 1), text, i + 1)) {
      // Stays in the word.
    } else {
      inWord = false;
    }
  }
  return count;
}

const LETTER_OR_DIGIT = /[\p{L}\p{N}\p{M}]/u;

function isWordCode(code: number, text: string, at: number): boolean {
  if (code < 0x80) {
    return (
      (code >= 0x30 && code <= 0x39) ||
      (code >= 0x41 && code <= 0x5a) ||
      (code >= 0x61 && code <= 0x7a)
    );
  }
  if (Number.isNaN(code)) return false;
  // A surrogate pair is looked at as one character.
  const character = String.fromCodePoint(text.codePointAt(at) as number);
  if (code >= 0xdc00 && code <= 0xdfff)
    return LETTER_OR_DIGIT.test(String.fromCodePoint(text.codePointAt(at - 1) as number));
  return LETTER_OR_DIGIT.test(character);
}

// Apostrophes (straight and curly) and the hyphen.
function isJoiner(code: number): boolean {
  return code === 0x27 || code === 0x2019 || code === 0x2d;
}

interface NodeWords {
  readonly line: number;
  readonly responses: number;
}

const wordsByNode = new WeakMap<DialogueNode, NodeWords>();

function wordsOf(node: DialogueNode): NodeWords {
  let words = wordsByNode.get(node);
  if (words === undefined) {
    words = {
      // A placeholder's line is the reader's, not the writer's.
      line: isPlaceholderNode(node) ? 0 : countWords(node.line),
      responses: node.options.reduce((sum, option) => sum + countWords(option.playertext), 0),
    };
    wordsByNode.set(node, words);
  }
  return words;
}

/**
 * The most nodes on one way from the root, by a depth-first walk that drops responses back to a
 * node still on the way (so the rest is a graph without loops) and counts each node's longest
 * way once it is left. Linear, and without recursion: a long chain must not overflow the stack.
 */
function* longestPathFrom(tree: NodeMap, rootId: string): Steps<number> {
  const root = tree.get(rootId);
  if (root === undefined) return 0;
  const longest = new Map<string, number>();
  const onWay = new Set<string>([rootId]);
  const way: { node: DialogueNode; next: number; best: number }[] = [
    { node: root, next: 0, best: 0 },
  ];
  let moves = 0;
  for (let top = way.at(-1); top !== undefined; top = way.at(-1)) {
    if (++moves % (4 * NODES_PER_STEP) === 0) yield;
    const { options } = top.node;
    if (top.next < options.length) {
      const targetId = (options[top.next++] as DialogueOption).linkto;
      const known = longest.get(targetId);
      if (known !== undefined) top.best = Math.max(top.best, known);
      else if (!onWay.has(targetId)) {
        const target = tree.get(targetId);
        if (target !== undefined) {
          onWay.add(targetId);
          way.push({ node: target, next: 0, best: 0 });
        }
      }
      continue;
    }
    way.pop();
    onWay.delete(top.node.id);
    const length = top.best + 1;
    longest.set(top.node.id, length);
    const below = way.at(-1);
    if (below !== undefined) below.best = Math.max(below.best, length);
  }
  return longest.get(rootId) ?? 0;
}
