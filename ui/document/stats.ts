import type { DialogueFile, DialogueNode, DialogueOption, NodeMap } from './model.ts';
import { isPlaceholderNode } from './problems.ts';
import { reachedNodeIds } from './reach.ts';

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

/** The statistics of `file`. Word counts are kept per node value, so an edit recounts one node. */
export function dialogueStats(file: DialogueFile): DialogueStats {
  const reached = reachedNodeIds(file);
  let lineWords = 0;
  let responseWords = 0;
  let responses = 0;
  let endings = 0;
  for (const node of file.tree.values()) {
    const words = wordsOf(node);
    lineWords += words.line;
    responseWords += words.responses;
    responses += node.options.length;
    if (node.options.length === 0 && reached.has(node.id)) endings++;
  }
  return {
    lineWords,
    responseWords,
    nodes: file.tree.size,
    reachedNodes: reached.size,
    responses,
    endings,
    longestPath: longestPathFrom(file.tree, file.rootId),
    readingSeconds: Math.round(((lineWords + responseWords) * 60) / READING_WORDS_PER_MINUTE),
  };
}

// Runs of letters and digits, with inner apostrophes and hyphens ("don't", "well-met").
const WORD = /[\p{L}\p{N}]+(?:['’-][\p{L}\p{N}]+)*/gu;

/** The words of `text`: "..." and other punctuation count for none. */
export function countWords(text: string): number {
  let count = 0;
  WORD.lastIndex = 0;
  while (WORD.exec(text) !== null) count++;
  return count;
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
function longestPathFrom(tree: NodeMap, rootId: string): number {
  const root = tree.get(rootId);
  if (root === undefined) return 0;
  const longest = new Map<string, number>();
  const onWay = new Set<string>([rootId]);
  const way: { node: DialogueNode; next: number; best: number }[] = [
    { node: root, next: 0, best: 0 },
  ];
  for (let top = way.at(-1); top !== undefined; top = way.at(-1)) {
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
