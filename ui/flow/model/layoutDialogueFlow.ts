import { runSteps, type DialogueNode, type NodeMap, type Steps } from '../../document/index.ts';

export const BOX_WIDTH = 200;
export const BOX_HEIGHT = 100;
/** Box width plus the 100-unit gap between columns. */
export const COLUMN_PITCH = 300;
/** Box height plus the 50-unit gap between the boxes of one column. */
export const ROW_PITCH = 150;

/** One laid-out box. `y` is the vertical centre; every column is centred on 0. */
export interface FlowNode {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly data: DialogueNode;
}

/** One arrow per player response. `id` is not unique: repeated pairs and "-" in ids collide. */
export interface FlowEdge {
  readonly id: string;
  readonly sourceId: string;
  readonly targetId: string;
}

export interface FlowLayout {
  /** Boxes in the order the walk placed them. */
  readonly nodes: readonly FlowNode[];
  /** Edges in the order the walk met the responses. */
  readonly edges: readonly FlowEdge[];
  /** Position in `nodes` of each placed node. */
  readonly indexById: ReadonlyMap<string, number>;
  /**
   * For edge `i`, the positions in `nodes` of its source (at `2i`) and its target (at
   * `2i + 1`, -1 when the target has no box): the edge ends without a search.
   */
  readonly edgeEnds: readonly number[];
  /** Edge targets that named no node, as the walk met them. */
  readonly missingTargets: readonly string[];
  /** The node map laid out, so the next layout can ask it what an edit changed. */
  readonly tree: NodeMap | null;
  /**
   * When this layout was taken over from the one of node map `since` with only node data
   * replaced: the positions in `nodes` of the boxes that changed. Null after a full layout.
   */
  readonly changedBoxes: { readonly since: NodeMap; readonly boxes: readonly number[] } | null;
}

export const EMPTY_FLOW_LAYOUT: FlowLayout = Object.freeze({
  nodes: Object.freeze([]),
  edges: Object.freeze([]),
  indexById: new Map(),
  edgeEnds: Object.freeze([]),
  missingTargets: Object.freeze([]),
  tree: null,
  changedBoxes: null,
});

/**
 * Lays the nodes reachable from `rootId` out in columns by the depth of their first
 * visit in a depth-first, pre-order walk with the responses in list order.
 *
 * The walk keeps its own stack, so a chain of any length fits. When `previous` is
 * given, a box at the same place with the same id, position and node is taken over
 * as is, so views can tell unchanged boxes by identity; and when no edit touched a
 * link (a typed character, say) the walk is not repeated at all (see `relinkSameShape`).
 */
export function layoutDialogueFlow(
  tree: NodeMap,
  rootId: string | undefined,
  previous?: FlowLayout,
): FlowLayout {
  return runSteps(layoutDialogueFlowInSteps(tree, rootId, previous));
}

/** Nodes walked or placed between two pauses of the layout in steps. */
const NODES_PER_STEP = 2048;

/** layoutDialogueFlow as steps, so a large chart can be laid out over several tasks. */
export function* layoutDialogueFlowInSteps(
  tree: NodeMap,
  rootId: string | undefined,
  previous?: FlowLayout,
): Steps<FlowLayout> {
  if (rootId === undefined || rootId === '') return EMPTY_FLOW_LAYOUT;
  const root = tree.get(rootId);
  if (root === undefined) return EMPTY_FLOW_LAYOUT;
  if (previous !== undefined && previous.nodes[0]?.id === rootId) {
    const same = relinkSameShape(tree, previous);
    if (same !== undefined) return same;
  }

  // Placed nodes, in visiting order. Ids are the keys the walk looked up, which every
  // document keeps equal to `node.id`.
  const placedIds: string[] = [];
  const placedNodes: DialogueNode[] = [];
  const placedColumns: number[] = [];
  const indexById = new Map<string, number>();
  const columnSizes: number[] = [];
  const edges: FlowEdge[] = [];
  const edgeEnds: number[] = [];
  const missingTargets: string[] = [];

  // One entry per node being visited: its place, and the next response to follow.
  const stackPlaces: number[] = [];
  const stackNext: number[] = [];

  const place = (id: string, node: DialogueNode, column: number): number => {
    const index = placedNodes.length;
    indexById.set(id, index);
    placedIds.push(id);
    placedNodes.push(node);
    placedColumns.push(column);
    if (column === columnSizes.length) columnSizes.push(1);
    else columnSizes[column]! += 1;
    stackPlaces.push(index);
    stackNext.push(0);
    return index;
  };

  place(rootId, root, 0);
  for (let walked = 1; stackPlaces.length > 0; walked++) {
    if (walked % NODES_PER_STEP === 0) yield;
    const top = stackPlaces.length - 1;
    const source = stackPlaces[top]!;
    const options = placedNodes[source]!.options;
    const next = stackNext[top]!;
    if (next === options.length) {
      stackPlaces.pop();
      stackNext.pop();
      continue;
    }
    stackNext[top] = next + 1;
    const sourceId = placedIds[source]!;
    const targetId = options[next]!.linkto;
    edges.push({ id: `${sourceId}-${targetId}`, sourceId, targetId });
    let target = indexById.get(targetId);
    if (target === undefined) {
      const node = tree.get(targetId);
      // A missing target keeps its edge but gets no box, and is not marked as visited.
      if (node === undefined) {
        target = -1;
        missingTargets.push(targetId);
      } else {
        target = place(targetId, node, placedColumns[source]! + 1);
      }
    }
    edgeEnds.push(source, target);
  }

  // Stack each column's boxes in placing order, centred on 0.
  const columnTaken = new Array<number>(columnSizes.length).fill(0);
  const previousNodes = previous?.nodes;
  const nodes: FlowNode[] = new Array<FlowNode>(placedNodes.length);
  for (let i = 0; i < placedNodes.length; i++) {
    if (i % NODES_PER_STEP === NODES_PER_STEP - 1) yield;
    const id = placedIds[i]!;
    const data = placedNodes[i]!;
    const column = placedColumns[i]!;
    const slot = columnTaken[column]!;
    columnTaken[column] = slot + 1;
    const x = column * COLUMN_PITCH;
    const y = ROW_PITCH * slot - (ROW_PITCH / 2) * (columnSizes[column]! - 1);
    const before = previousNodes?.[i];
    nodes[i] =
      before !== undefined &&
      before.id === id &&
      before.data === data &&
      before.x === x &&
      before.y === y
        ? before
        : { id, x, y, width: BOX_WIDTH, height: BOX_HEIGHT, data };
  }
  return { nodes, edges, indexById, edgeEnds, missingTargets, tree, changedBoxes: null };
}

/**
 * The layout of `tree` when the walk over it would meet exactly what it met for
 * `previous`: every placed node still there with the same link targets in the same
 * order, and every missing target still missing. Then only the nodes' data differ,
 * so the old positions and edges stand; otherwise undefined. When the map is an edit of
 * the previous one, only the entries it changed are looked at.
 */
function relinkSameShape(tree: NodeMap, previous: FlowLayout): FlowLayout | undefined {
  const before = previous.nodes;
  const changedKeys = previous.tree === null ? undefined : tree.changedKeys(previous.tree);
  // Same keys: no missing target can have turned up.
  if (changedKeys === undefined) {
    for (const id of previous.missingTargets) if (tree.has(id)) return undefined;
  }
  const changedBoxes: number[] = [];
  const candidates = changedKeys?.map((key) => previous.indexById.get(key)) ?? before.keys();
  for (const i of candidates) {
    // A node without a box is out of reach of the walk; its data does not matter.
    if (i === undefined) continue;
    const old = before[i]!;
    const data = tree.get(old.id);
    if (data === old.data) continue;
    if (data === undefined || !sameLinks(data, old.data)) return undefined;
    changedBoxes.push(i);
  }
  let nodes = before;
  if (changedBoxes.length > 0) {
    const copy = before.slice();
    for (const i of changedBoxes) copy[i] = { ...before[i]!, data: tree.get(before[i]!.id)! };
    nodes = copy;
  }
  const since = previous.tree;
  return {
    ...previous,
    nodes,
    tree,
    changedBoxes: since === null ? null : { since, boxes: changedBoxes },
  };
}

function sameLinks(a: DialogueNode, b: DialogueNode): boolean {
  if (a.options === b.options) return true;
  if (a.options.length !== b.options.length) return false;
  for (let i = 0; i < a.options.length; i++) {
    if (a.options[i]!.linkto !== b.options[i]!.linkto) return false;
  }
  return true;
}
