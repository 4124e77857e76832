import type { NodeMap } from './model.ts';

/**
 * The nodes of one document made ready for searching: identifiers and lines in walk order,
 * each also in lower case. Built once per document and asked many times, so a keystroke
 * costs one pass over prepared strings.
 */
export interface NodeSearchIndex {
  readonly ids: readonly string[];
  readonly lines: readonly string[];
  readonly idsLower: readonly string[];
  readonly linesLower: readonly string[];
}

const indexes = new WeakMap<NodeMap, NodeSearchIndex>();

/** The index of `tree`, built on first use and kept while the tree lives. */
export function nodeSearchIndex(tree: NodeMap): NodeSearchIndex {
  let index = indexes.get(tree);
  if (index === undefined) {
    const ids = tree.keys();
    const lines = ids.map((id) => tree.get(id)?.line ?? '');
    index = {
      ids,
      lines,
      idsLower: ids.map((id) => id.toLowerCase()),
      linesLower: lines.map((line) => line.toLowerCase()),
    };
    indexes.set(tree, index);
  }
  return index;
}

/** The words of a query: lower case, split at white space. */
export function queryWords(query: string): string[] {
  return query
    .toLowerCase()
    .split(/\s+/)
    .filter((word) => word !== '');
}

// Better matches first: the identifier itself, one that begins with the query, one that
// holds every word, then the rest (some word only in the line).
const EXACT_ID = 0;
const ID_PREFIX = 1;
const ID_HOLDS_ALL = 2;
const LINE = 3;

/** The nodes that match a query, as places in the index's walk order. */
export interface NodeMatches {
  /** Best first, and in walk order within each rank. */
  readonly ranked: readonly number[];
  readonly inWalkOrder: readonly number[];
}

/**
 * The nodes whose identifier or line holds every word of `query` (lower case counts as
 * upper case). `among`, when given, limits the search to those places, in walk order: the
 * matches of a query that this one extends.
 */
export function matchNodes(
  index: NodeSearchIndex,
  query: string,
  among?: readonly number[],
): NodeMatches {
  const words = queryWords(query);
  const count = among?.length ?? index.ids.length;
  if (words.length === 0) {
    const all = among ?? allPlaces(count);
    return { ranked: all, inWalkOrder: all };
  }
  const whole = words.join(' ');
  const ranked: number[][] = [[], [], [], []];
  const inWalkOrder: number[] = [];
  const { idsLower, linesLower } = index;
  for (let i = 0; i < count; i++) {
    const place = among === undefined ? i : (among[i] as number);
    const id = idsLower[place] as string;
    const line = linesLower[place] as string;
    let inId = true;
    let found = true;
    for (const word of words) {
      if (id.includes(word)) continue;
      inId = false;
      if (!line.includes(word)) {
        found = false;
        break;
      }
    }
    if (!found) continue;
    inWalkOrder.push(place);
    const rank = !inId
      ? LINE
      : id === whole
        ? EXACT_ID
        : id.startsWith(whole)
          ? ID_PREFIX
          : ID_HOLDS_ALL;
    (ranked[rank] as number[]).push(place);
  }
  return { ranked: ranked.flat(), inWalkOrder };
}

/** The places of the matching nodes of `query`, best first (see matchNodes). */
export function searchNodes(index: NodeSearchIndex, query: string): readonly number[] {
  return matchNodes(index, query).ranked;
}

function allPlaces(count: number): number[] {
  const places = new Array<number>(count);
  for (let i = 0; i < count; i++) places[i] = i;
  return places;
}

/**
 * A search over one index that remembers its last answer: a query that only adds to the
 * last one (typing on) searches the last matches instead of every node.
 */
export function createNodeSearch(index: NodeSearchIndex): (query: string) => readonly number[] {
  let lastQuery = '';
  let last: NodeMatches | undefined;
  return (query) => {
    const lower = query.toLowerCase();
    const narrows = last !== undefined && lower.startsWith(lastQuery);
    last = matchNodes(index, query, narrows ? last?.inWalkOrder : undefined);
    lastQuery = lower;
    return last.ranked;
  };
}
