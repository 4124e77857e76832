import { NEW_RESPONSE_TEXT } from './links.ts';
import type { DialogueFile, DialogueNode, NodeMap } from './model.ts';
import { PLACEHOLDER_LINE } from './placeholders.ts';
import { reachedNodeIds } from './reach.ts';

/** What is unfinished or broken in a script, one kind per way a writer leaves it so. */
export type ProblemKind =
  | 'missing-node'
  | 'unreachable'
  | 'unwritten-line'
  | 'unwritten-response'
  | 'no-int-check'
  | 'duplicate-response'
  | 'no-way-out';

export const PROBLEM_KINDS: readonly ProblemKind[] = [
  'missing-node',
  'unreachable',
  'unwritten-line',
  'unwritten-response',
  'no-int-check',
  'duplicate-response',
  'no-way-out',
];

export interface Problem {
  readonly kind: ProblemKind;
  /** The node the writer has to go to. */
  readonly nodeId: string;
  /** The response's place among the node's responses (from 0), when it is about one. */
  readonly responseIndex?: number;
  /** One line for the writer. */
  readonly message: string;
}

/** A new node's line, as the editor makes it. */
export const NEW_LINE_TEXT = '...';

/**
 * Every problem of `file`, nodes in walk order and, within a node, the node's own first and then
 * its responses in order. What a node holds by itself is checked once per node value: documents
 * share their unchanged nodes, so after an edit only the nodes it made are looked at again. The
 * walk from the root and the look at each link's target cover the whole tree (linear).
 * The same list (the same array) comes back while the problems stay the same.
 */
export function findProblems(file: DialogueFile): readonly Problem[] {
  const reached = reachedNodeIds(file);
  const found: Problem[] = [];
  for (const node of file.tree.values()) {
    if (!reached.has(node.id)) {
      found.push({
        kind: 'unreachable',
        nodeId: node.id,
        message: 'No path from the root reaches this node.',
      });
    }
    const own = ownProblems(node);
    const links = linkProblems(node, file.tree);
    if (links === undefined) found.push(...own);
    else found.push(...inResponseOrder(own, links));
  }
  return sameAsLast(found);
}

/** The nodes named by `problems` (the same set for the same list). */
export function problemNodeIds(problems: readonly Problem[]): ReadonlySet<string> {
  let ids = idsByList.get(problems);
  if (ids === undefined) {
    ids = new Set(problems.map((problem) => problem.nodeId));
    idsByList.set(problems, ids);
  }
  return ids;
}

const idsByList = new WeakMap<readonly Problem[], ReadonlySet<string>>();

/** Whether `node` stands for a link target the script never defined. */
export function isPlaceholderNode(node: DialogueNode): boolean {
  return node.line === PLACEHOLDER_LINE && node.options.length === 0;
}

const ownByNode = new WeakMap<DialogueNode, readonly Problem[]>();

function ownProblems(node: DialogueNode): readonly Problem[] {
  let own = ownByNode.get(node);
  if (own === undefined) {
    own = checkNode(node);
    ownByNode.set(node, own);
  }
  return own;
}

function checkNode(node: DialogueNode): readonly Problem[] {
  const nodeId = node.id;
  const found: Problem[] = [];
  const line = node.line.trim();
  if (line === '') {
    found.push({ kind: 'unwritten-line', nodeId, message: 'The NPC line is empty.' });
  } else if (line === NEW_LINE_TEXT) {
    found.push({ kind: 'unwritten-line', nodeId, message: 'The NPC line still reads "...".' });
  }
  const { options } = node;
  if (options.length > 0 && options.every((option) => option.linkto === nodeId)) {
    found.push({
      kind: 'no-way-out',
      nodeId,
      message: 'Every response leads back to this node: the conversation cannot leave it.',
    });
  }
  const firstWithText = new Map<string, number>();
  options.forEach((option, responseIndex) => {
    const name = `Response ${responseIndex + 1}`;
    const text = option.playertext.trim();
    if (text === '') {
      found.push({
        kind: 'unwritten-response',
        nodeId,
        responseIndex,
        message: `${name} has no player text.`,
      });
    } else if (text === NEW_RESPONSE_TEXT) {
      found.push({
        kind: 'unwritten-response',
        nodeId,
        responseIndex,
        message: `${name} still reads "${NEW_RESPONSE_TEXT}".`,
      });
    } else {
      // Unwritten texts are alike by nature; they are named once above.
      const first = firstWithText.get(text);
      if (first === undefined) firstWithText.set(text, responseIndex);
      else {
        found.push({
          kind: 'duplicate-response',
          nodeId,
          responseIndex,
          message: `${name} repeats the player text of response ${first + 1}.`,
        });
      }
    }
    if (option.intcheck === null) {
      found.push({
        kind: 'no-int-check',
        nodeId,
        responseIndex,
        message: `${name} has no intelligence check value.`,
      });
    }
  });
  return found;
}

function linkProblems(node: DialogueNode, tree: NodeMap): Problem[] | undefined {
  let found: Problem[] | undefined;
  node.options.forEach((option, responseIndex) => {
    const target = tree.get(option.linkto);
    if (target !== undefined && !isPlaceholderNode(target)) return;
    found ??= [];
    found.push({
      kind: 'missing-node',
      nodeId: node.id,
      responseIndex,
      message: `Response ${responseIndex + 1} leads to "${option.linkto}", a node the script never defines.`,
    });
  });
  return found;
}

// Node-level problems first, then by response, links before the response's own problems.
function inResponseOrder(own: readonly Problem[], links: readonly Problem[]): Problem[] {
  const place = (problem: Problem) => problem.responseIndex ?? -1;
  return [...links, ...own].sort((a, b) => place(a) - place(b));
}

let last: readonly Problem[] = [];

function sameAsLast(found: Problem[]): readonly Problem[] {
  if (found.length === last.length && found.every((problem, i) => sameProblem(problem, last[i]))) {
    return last;
  }
  last = found;
  return found;
}

function sameProblem(a: Problem, b: Problem | undefined): boolean {
  return (
    b !== undefined &&
    (a === b ||
      (a.kind === b.kind &&
        a.nodeId === b.nodeId &&
        a.responseIndex === b.responseIndex &&
        a.message === b.message))
  );
}
