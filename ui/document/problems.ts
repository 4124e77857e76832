import { compareNumericKeys, isNumericKey } from './keyOrder.ts';
import { NEW_RESPONSE_TEXT } from './links.ts';
import type { DialogueFile, DialogueNode, DialogueOption, NodeMap } from './model.ts';
import { PLACEHOLDER_LINE } from './placeholders.ts';
import { reachedNodeIdsInSteps, rememberReached } from './reach.ts';
import { runSteps, type Steps } from './steps.ts';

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

/** Each kind as the editor's list names it. */
export const PROBLEM_KIND_NAMES: Readonly<Record<ProblemKind, string>> = {
  'missing-node': 'Missing node',
  unreachable: 'Unreachable',
  'unwritten-line': 'Unwritten line',
  'unwritten-response': 'Unwritten response',
  'no-int-check': 'No int check',
  'duplicate-response': 'Repeated response',
  'no-way-out': 'No way out',
};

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
 * share their unchanged nodes. After an edit that replaced nodes, added nodes or added responses
 * (what the editor's edits do), only the nodes it touched and the nodes it newly lets the root
 * reach are looked at again; any other change walks the whole tree once more (linear). The same
 * list (the same array) comes back while the problems stay the same.
 */
export function findProblems(file: DialogueFile): readonly Problem[] {
  const previous = last;
  const followed = previous === undefined ? undefined : followEdit(previous, file);
  last = followed ?? checkWhole(file, previous?.list);
  return last.list;
}

/**
 * findProblems when the check can follow the edit from the last document checked (a few
 * nodes looked at again); undefined when only a walk of the whole tree would do.
 */
export function findProblemsIfQuick(file: DialogueFile): readonly Problem[] | undefined {
  const followed = last === undefined ? undefined : followEdit(last, file);
  if (followed === undefined) return undefined;
  last = followed;
  return last.list;
}

/** findProblems without what earlier checks left: for one-off checks, and to test the shortcuts. */
export function findProblemsAfresh(file: DialogueFile): readonly Problem[] {
  return checkWhole(file, undefined).list;
}

interface Checked {
  readonly tree: NodeMap;
  readonly rootId: string;
  readonly reached: ReadonlySet<string>;
  /** Where the nodes stand in walk order, to find a node's problems in the list. */
  readonly order: WalkOrder;
  /** Link targets that are missing or placeholders, and the nodes that lead there. */
  readonly brokenTargets: ReadonlyMap<string, ReadonlySet<string>>;
  readonly list: readonly Problem[];
}

const NONE: readonly Problem[] = [];

// The last document checked: the page checks one document after another of one line of edits.
let last: Checked | undefined;

function checkWhole(file: DialogueFile, lastList: readonly Problem[] | undefined): Checked {
  return runSteps(checkWholeInSteps(file, lastList));
}

/** How many nodes the whole check looks at between two pauses. */
const NODES_PER_STEP = 512;

function* checkWholeInSteps(
  file: DialogueFile,
  lastList: readonly Problem[] | undefined,
): Steps<Checked> {
  const reached = yield* reachedNodeIdsInSteps(file);
  const order: WalkOrder = { others: new Map(), next: 0 };
  let placed = 0;
  for (const id of file.tree.keys()) {
    if (++placed % (4 * NODES_PER_STEP) === 0) yield;
    placeInWalk(order, id);
  }
  const brokenTargets = new Map<string, Set<string>>();
  const found: Problem[] = [];
  let looked = 0;
  for (const node of file.tree.values()) {
    if (++looked % NODES_PER_STEP === 0) yield;
    noteBrokenTargets(node, file.tree, () => brokenTargets);
    const problems = nodeProblems(node, file.tree, reached);
    if (problems.length === 0) continue;
    found.push(...problems);
  }
  const list = lastList !== undefined && sameProblems(found, lastList) ? lastList : found;
  return { tree: file.tree, rootId: file.rootId, reached, order, brokenTargets, list };
}

/**
 * findProblems in steps, for a large document whose whole check would hold up a frame: the
 * same list findProblems gives, which it then gives at once.
 */
export function* findProblemsInSteps(file: DialogueFile): Steps<readonly Problem[]> {
  const quick = findProblemsIfQuick(file);
  if (quick !== undefined) return quick;
  const checked = yield* checkWholeInSteps(file, last?.list);
  last = checked;
  return checked.list;
}

/**
 * The check of `file` made from the check of an earlier state of it, or undefined when the edit
 * between them is one that only a walk of the whole tree can follow.
 */
function followEdit(previous: Checked, file: DialogueFile): Checked | undefined {
  if (previous.rootId !== file.rootId) return undefined;
  const changes = file.tree.changesSince(previous.tree);
  if (changes === undefined) return undefined;
  const { changed, added } = changes;
  if (changed.length === 0 && added.length === 0) return { ...previous, tree: file.tree };
  // A node that someone already led to, appearing now, mends links outside the edit.
  if (added.some((id) => previous.brokenTargets.has(id))) return undefined;
  const newTargets: string[] = [];
  for (const id of changed) {
    const before = previous.tree.get(id) as DialogueNode;
    const after = file.tree.get(id) as DialogueNode;
    // A node turning into a placeholder or out of one breaks or mends the links to it.
    if (isPlaceholderNode(before) !== isPlaceholderNode(after)) return undefined;
    const gained = gainedTargets(before, after);
    if (gained === undefined) return undefined;
    if (previous.reached.has(id)) newTargets.push(...gained);
  }
  const newlyReached = reachMore(file.tree, previous.reached, newTargets);
  const reached =
    newlyReached.length === 0 ? previous.reached : grown(previous.reached, newlyReached);
  if (reached !== previous.reached) rememberReached(file, reached);

  // Copied only when the edit changes them: a key typed into a line copies nothing.
  let broken: Map<string, ReadonlySet<string>> | undefined;
  const writableBroken = () => (broken ??= new Map(previous.brokenTargets));
  for (const id of changed) {
    forgetBrokenTargets(
      previous.tree.get(id) as DialogueNode,
      previous.brokenTargets,
      writableBroken,
    );
  }
  for (const id of added) placeInWalk(previous.order, id);
  const edited = new Set([...changed, ...added]);
  const found: [string, readonly Problem[]][] = [];
  for (const id of new Set([...edited, ...newlyReached])) {
    const node = file.tree.get(id) as DialogueNode;
    if (edited.has(id)) noteBrokenTargets(node, file.tree, writableBroken);
    const problems = nodeProblems(node, file.tree, reached);
    const [start, end] = groupOf(previous.list, previous.order, id);
    if (!sameProblems(problems, previous.list.slice(start, end))) found.push([id, problems]);
  }
  const brokenTargets = broken ?? previous.brokenTargets;
  const next = {
    tree: file.tree,
    rootId: file.rootId,
    reached,
    order: previous.order,
    brokenTargets,
  };
  if (found.length === 0) return { ...next, list: previous.list };
  // The list changes at the touched nodes' places alone.
  const list = previous.list.slice();
  for (const [id, problems] of found) {
    const [start, end] = groupOf(list, previous.order, id);
    list.splice(start, end - start, ...problems);
  }
  return { ...next, list };
}

/**
 * The walk order of a tree's keys, as KeyedMap walks them: numeric keys first by value, then the
 * others in the order they were first stored. Kept for the others, which only ever gain keys
 * at the end within one line of edits; shared by the checks of one line.
 */
interface WalkOrder {
  readonly others: Map<string, number>;
  next: number;
}

function placeInWalk(order: WalkOrder, id: string): void {
  if (!isNumericKey(id) && !order.others.has(id)) order.others.set(id, order.next++);
}

function walkCompare(order: WalkOrder, a: string, b: string): number {
  const numericA = isNumericKey(a);
  const numericB = isNumericKey(b);
  if (numericA || numericB) {
    if (numericA && numericB) return compareNumericKeys(a, b);
    return numericA ? -1 : 1;
  }
  return (order.others.get(a) as number) - (order.others.get(b) as number);
}

/** Where the problems of node `id` stand (or would stand) in `list`: [start, end). */
function groupOf(list: readonly Problem[], order: WalkOrder, id: string): [number, number] {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (walkCompare(order, (list[middle] as Problem).nodeId, id) < 0) low = middle + 1;
    else high = middle;
  }
  let end = low;
  while (end < list.length && (list[end] as Problem).nodeId === id) end++;
  return [low, end];
}

function grown(reached: ReadonlySet<string>, more: readonly string[]): ReadonlySet<string> {
  const all = new Set(reached);
  for (const id of more) all.add(id);
  return all;
}

/**
 * The targets of the responses `after` has beyond those of `before`, when `after` leads
 * everywhere `before` did, in the same order, and possibly further (responses appended);
 * otherwise undefined: a link taken away can leave nodes unreached.
 */
function gainedTargets(before: DialogueNode, after: DialogueNode): string[] | undefined {
  if (before.options === after.options) return [];
  const old = before.options;
  const now = after.options;
  if (now.length < old.length) return undefined;
  for (let i = 0; i < old.length; i++) {
    if (old[i]?.linkto !== now[i]?.linkto) return undefined;
  }
  return now.slice(old.length).map((option) => option.linkto);
}

/** The nodes that `reached` lacks and that the `targets` lead to, the targets among them. */
function reachMore(
  tree: NodeMap,
  reached: ReadonlySet<string>,
  targets: readonly string[],
): string[] {
  const more: string[] = [];
  const seen = new Set<string>();
  const waiting = targets.filter((id) => tree.has(id) && !reached.has(id));
  for (let id = waiting.pop(); id !== undefined; id = waiting.pop()) {
    if (seen.has(id)) continue;
    seen.add(id);
    more.push(id);
    for (const option of (tree.get(id) as DialogueNode).options) {
      const target = option.linkto;
      if (tree.has(target) && !reached.has(target) && !seen.has(target)) waiting.push(target);
    }
  }
  return more;
}

function isBrokenLink(tree: NodeMap, targetId: string): boolean {
  const target = tree.get(targetId);
  return target === undefined || isPlaceholderNode(target);
}

function noteBrokenTargets(
  node: DialogueNode,
  tree: NodeMap,
  writable: () => Map<string, ReadonlySet<string>>,
) {
  for (const option of node.options) {
    if (!isBrokenLink(tree, option.linkto)) continue;
    const broken = writable();
    const sources = new Set(broken.get(option.linkto));
    sources.add(node.id);
    broken.set(option.linkto, sources);
  }
}

function forgetBrokenTargets(
  node: DialogueNode,
  before: ReadonlyMap<string, ReadonlySet<string>>,
  writable: () => Map<string, ReadonlySet<string>>,
) {
  for (const option of node.options) {
    if (before.get(option.linkto)?.has(node.id) !== true) continue;
    const broken = writable();
    const rest = new Set(broken.get(option.linkto));
    rest.delete(node.id);
    if (rest.size === 0) broken.delete(option.linkto);
    else broken.set(option.linkto, rest);
  }
}

function nodeProblems(
  node: DialogueNode,
  tree: NodeMap,
  reached: ReadonlySet<string>,
): readonly Problem[] {
  const own = ownProblems(node);
  const links = linkProblems(node, tree);
  const problems = links === undefined ? own : inResponseOrder(own, links);
  if (reached.has(node.id)) return problems;
  return [
    { kind: 'unreachable', nodeId: node.id, message: 'No path from the root reaches this node.' },
    ...problems,
  ];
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
  if (!mayHaveProblems(node)) return NONE;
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
  const texts = options.map((option) => option.playertext.trim());
  const firstPlace = firstPlaces(texts);
  options.forEach((option, responseIndex) => {
    const name = `Response ${responseIndex + 1}`;
    const text = texts[responseIndex] as string;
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
      const first = firstPlace(text, responseIndex);
      if (first < responseIndex) {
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

// Most nodes have no problem: a glance without building anything tells, before the full look
// makes the messages.
function mayHaveProblems(node: DialogueNode): boolean {
  const line = node.line.trim();
  if (line === '' || line === NEW_LINE_TEXT) return true;
  const { options } = node;
  if (options.length === 0) return false;
  if (options.length > 16) return true;
  let allBack = true;
  for (let i = 0; i < options.length; i++) {
    const option = options[i] as DialogueOption;
    if (option.intcheck === null) return true;
    if (option.linkto !== node.id) allBack = false;
    const text = option.playertext.trim();
    if (text === '' || text === NEW_RESPONSE_TEXT) return true;
    for (let j = 0; j < i; j++) {
      if ((options[j] as DialogueOption).playertext.trim() === text) return true;
    }
  }
  return allBack;
}

// Where each text first stands: a glance along a node's few responses, a map for many.
function firstPlaces(texts: readonly string[]): (text: string, place: number) => number {
  if (texts.length <= 16) return (text) => texts.indexOf(text);
  const first = new Map<string, number>();
  texts.forEach((text, place) => {
    if (!first.has(text)) first.set(text, place);
  });
  return (text, place) => first.get(text) ?? place;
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

function sameProblems(a: readonly Problem[], b: readonly Problem[]): boolean {
  return a.length === b.length && a.every((problem, i) => sameProblem(problem, b[i]));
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
