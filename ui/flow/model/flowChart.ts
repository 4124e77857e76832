import { runSteps, type NodeMap, type Steps } from '../../document/index.ts';
import { boxRectAt, flowViewBoxRect, viewBoxText, type ViewBoxRect } from './flowGeometry.ts';
import {
  EMPTY_FLOW_LAYOUT,
  layoutDialogueFlow,
  type FlowLayout,
  type FlowNode,
} from './layoutDialogueFlow.ts';

/**
 * Boxes and edges are handed to the view in groups of this many, so that an edit
 * re-renders one group and lets React skip the others by identity.
 */
export const GROUP_SIZE = 64;

/** An edge whose two ends both have boxes: from the source's right side to the target's left. */
export interface DrawnEdge {
  readonly x1: number;
  readonly y1: number;
  readonly x2: number;
  readonly y2: number;
}

/** What the view draws for one layout. */
export interface FlowChart {
  readonly layout: FlowLayout;
  readonly viewBox: string;
  /** The same view box as numbers; null when there are no boxes. */
  readonly viewBoxRect: ViewBoxRect | null;
  /** Boxes in placing order. A group whose boxes are all unchanged is the previous array. */
  readonly boxGroups: readonly (readonly FlowNode[])[];
  /** Drawable edges in walk order, grouped and reused like the boxes. */
  readonly edgeGroups: readonly (readonly DrawnEdge[])[];
}

export const EMPTY_FLOW_CHART: FlowChart = Object.freeze({
  layout: EMPTY_FLOW_LAYOUT,
  viewBox: '',
  viewBoxRect: null,
  boxGroups: Object.freeze([]),
  edgeGroups: Object.freeze([]),
});

/**
 * Builds the drawing of `layout`, taking over from `previous` every edge, box group and
 * edge group that came out the same, so an edit leaves most of the drawing untouched.
 */
export function buildFlowChart(layout: FlowLayout, previous?: FlowChart): FlowChart {
  return runSteps(buildFlowChartInSteps(layout, previous));
}

/** Edges or boxes gone through between two pauses of the build in steps. */
const ITEMS_PER_STEP = 4096;

/** buildFlowChart as steps, so a large chart can be built over several tasks. */
export function* buildFlowChartInSteps(layout: FlowLayout, previous?: FlowChart): Steps<FlowChart> {
  if (layout.nodes.length === 0) return EMPTY_FLOW_CHART;
  if (previous !== undefined) {
    if (layout === previous.layout) return previous;
    // The same walk (only node data changed): every box and edge kept its place.
    if (layout.edgeEnds === previous.layout.edgeEnds) {
      const changed = layout.changedBoxes;
      const boxGroups =
        changed !== null && changed.since === previous.layout.tree
          ? regroupChanged(layout.nodes, changed.boxes, previous.boxGroups)
          : groupItems(layout.nodes, previous.boxGroups);
      return { ...previous, layout, boxGroups };
    }
  }
  const { nodes, edges, edgeEnds } = layout;

  const previousEdges = previous?.edgeGroups;
  const drawn: DrawnEdge[] = [];
  // A curve leaves the middle of its box's right side and ends at the middle of the left side.
  const unit = boxRectAt(0, 0);
  const [outX, outY] = [unit.left + unit.width, unit.top + unit.height / 2];
  const [inX, inY] = [unit.left, unit.top + unit.height / 2];
  for (let i = 0; i < edges.length; i++) {
    if (i % ITEMS_PER_STEP === ITEMS_PER_STEP - 1) yield;
    const targetIndex = edgeEnds[2 * i + 1]!;
    // An edge to a node that has no box is kept in the layout but not drawn.
    if (targetIndex < 0) continue;
    const source = nodes[edgeEnds[2 * i]!]!;
    const target = nodes[targetIndex]!;
    const x1 = source.x + outX;
    const y1 = source.y + outY;
    const x2 = target.x + inX;
    const y2 = target.y + inY;
    const position = drawn.length;
    const before = previousEdges?.[Math.floor(position / GROUP_SIZE)]?.[position % GROUP_SIZE];
    drawn.push(
      before !== undefined &&
        before.x1 === x1 &&
        before.y1 === y1 &&
        before.x2 === x2 &&
        before.y2 === y2
        ? before
        : { x1, y1, x2, y2 },
    );
  }

  const viewBoxRect = flowViewBoxRect(nodes);
  yield;
  const boxGroups = groupItems(nodes, previous?.boxGroups);
  yield;
  return {
    layout,
    viewBox: viewBoxText(viewBoxRect),
    viewBoxRect,
    boxGroups,
    edgeGroups: groupItems(drawn, previousEdges),
  };
}

/** Cuts `items` into groups, reusing each previous group whose items are all the same objects. */
function groupItems<T>(
  items: readonly T[],
  previousGroups: readonly (readonly T[])[] | undefined,
): (readonly T[])[] {
  const groups: (readonly T[])[] = [];
  for (let start = 0; start < items.length; start += GROUP_SIZE) {
    const end = Math.min(start + GROUP_SIZE, items.length);
    const before = previousGroups?.[groups.length];
    groups.push(
      before !== undefined && sameItems(before, items, start, end)
        ? before
        : items.slice(start, end),
    );
  }
  return groups;
}

/** The previous groups with the items at `changed` replaced from `items`: only their groups are new. */
function regroupChanged<T>(
  items: readonly T[],
  changed: readonly number[],
  previousGroups: readonly (readonly T[])[],
): readonly (readonly T[])[] {
  if (changed.length === 0) return previousGroups;
  const groups = previousGroups.slice();
  const copied = new Set<number>();
  for (const i of changed) {
    const group = Math.floor(i / GROUP_SIZE);
    if (!copied.has(group)) {
      groups[group] = groups[group]!.slice();
      copied.add(group);
    }
    (groups[group] as T[])[i % GROUP_SIZE] = items[i]!;
  }
  return groups;
}

function sameItems<T>(group: readonly T[], items: readonly T[], start: number, end: number) {
  if (group.length !== end - start) return false;
  for (let i = start; i < end; i++) if (group[i - start] !== items[i]) return false;
  return true;
}

export type FlowChartSource = (
  tree: NodeMap,
  rootId: string | undefined,
  /** A chart of this or an earlier tree to start from, when there is none yet. */
  startFrom?: FlowChart,
) => FlowChart;

/**
 * Remembers the last chart: the same node map and root give the same chart without
 * laying out again; a new map is laid out afresh, reusing what stayed the same.
 */
export function createFlowChartCache(layOut = layoutDialogueFlow): FlowChartSource {
  let lastTree: NodeMap | undefined;
  let lastRootId: string | undefined;
  let last: FlowChart | undefined;
  return (tree, rootId, startFrom) => {
    if (last !== undefined && tree === lastTree && rootId === lastRootId) return last;
    const previous = last ?? startFrom;
    last =
      previous !== undefined &&
      previous.layout.tree === tree &&
      rootId === previous.layout.nodes[0]?.id
        ? previous
        : buildFlowChart(layOut(tree, rootId, previous?.layout), previous);
    lastTree = tree;
    lastRootId = rootId;
    return last;
  };
}
