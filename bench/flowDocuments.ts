import {
  KeyedMap,
  type DialogueFile,
  type DialogueNode,
  type DialogueOption,
} from '../ui/document/index.ts';

/**
 * Shapes of generated documents: a bushy tree (8 responses a node), one long chain,
 * and a root with 100 responses each leading down a chain, which fills the chart in
 * a roughly square block so that its boxes stay big enough to click. Two more have
 * links back to the start on every 50th node: a binary tree of responses, and a chain
 * whose every node also links to the one after next (it lays out as one long row). The
 * last is a chain in which every node also links back to the node at half its number,
 * so every second curve of the chart runs backwards.
 */
export type DocumentShape =
  | 'wide tree'
  | 'long chain'
  | 'branching chains'
  | 'binary back links'
  | 'next two'
  | 'many back links';

export const DOCUMENT_SHAPES: readonly DocumentShape[] = [
  'wide tree',
  'long chain',
  'branching chains',
  'binary back links',
  'next two',
  'many back links',
];

const BRANCHING = 8;
const CHAINS = 100;

function parentOf(shape: DocumentShape, i: number): number {
  if (shape === 'wide tree') return Math.floor((i - 1) / BRANCHING);
  if (shape === 'long chain') return i - 1;
  return i <= CHAINS ? 0 : i - CHAINS;
}

function option(sourceIndex: number, k: number, linkto: string): DialogueOption {
  return {
    id: `opt${sourceIndex}_${k}`,
    playertext: `Reply ${k} of node ${sourceIndex}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  };
}

/** The targets of node i in the shapes with links back. */
function backLinkTargets(shape: DocumentShape, i: number, size: number): number[] {
  if (shape === 'many back links') {
    const targets = i + 1 < size ? [i + 1] : [];
    if (i > 0) targets.push(Math.floor(i / 2));
    return targets;
  }
  const forward = shape === 'next two' ? [i + 1, i + 2] : [2 * i + 1, 2 * i + 2];
  const targets = forward.filter((target) => target < size);
  if (i > 0 && i % 50 === 0) targets.push(0);
  return targets;
}

/** Node ids n0 (the root) to n{size-1}, linked in the given shape. */
export function generateDocument(shape: DocumentShape, size: number): DialogueFile {
  const targets: string[][] = Array.from({ length: size }, () => []);
  if (shape === 'binary back links' || shape === 'next two' || shape === 'many back links') {
    for (let i = 0; i < size; i++) {
      targets[i] = backLinkTargets(shape, i, size).map((target) => `n${target}`);
    }
  } else {
    for (let i = 1; i < size; i++) {
      targets[parentOf(shape, i)]!.push(`n${i}`);
    }
  }
  const pairs: [string, DialogueNode][] = targets.map((links, i) => [
    `n${i}`,
    {
      id: `n${i}`,
      line: `Line ${i}: the wind carries ash over the broken road tonight.`,
      notes: '',
      is_wtg: false,
      options: links.map((linkto, k) => option(i, k, linkto)),
    },
  ]);
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(pairs),
    rootId: 'n0',
  };
}
