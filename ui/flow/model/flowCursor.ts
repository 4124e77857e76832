import { linePreview } from './flowGeometry.ts';
import type { FlowLayout } from './layoutDialogueFlow.ts';

/**
 * The keyboard's place in the chart: a box, and the boxes it was reached from by moving
 * right, nearest last, so moving left goes back the same way.
 */
export interface FlowCursor {
  readonly id: string;
  readonly trail: readonly string[];
}

export type CursorMove = 'right' | 'left' | 'up' | 'down';

/**
 * The cursor moved along the graph: right to the node of the first response (that has a
 * box), left back to the node it came from (without a way it came by, the node whose
 * response placed this box), up and down to the previous and next response's node of that
 * same node. A move with nowhere to go leaves the cursor where it is.
 */
export function moveCursor(layout: FlowLayout, cursor: FlowCursor, move: CursorMove): FlowCursor {
  const index = layout.indexById.get(cursor.id);
  if (index === undefined) return cursor;
  const trail = cursor.trail.filter((id) => layout.indexById.has(id));
  if (move === 'right') {
    const next = responseTargets(layout, index)[0];
    return next === undefined ? cursor : { id: next, trail: [...trail, cursor.id] };
  }
  const from = trail.at(-1) ?? placedFrom(layout, index);
  if (from === undefined) return cursor;
  if (move === 'left') return { id: from, trail: trail.slice(0, -1) };
  const siblings = responseTargets(layout, layout.indexById.get(from)!);
  const place = siblings.indexOf(cursor.id);
  const next = siblings[place + (move === 'down' ? 1 : -1)];
  return place < 0 || next === undefined ? cursor : { id: next, trail };
}

/** The nodes the responses of box `index` lead to, in order, each once, those with a box only. */
function responseTargets(layout: FlowLayout, index: number): string[] {
  const targets: string[] = [];
  for (const option of layout.nodes[index]!.data.options) {
    if (layout.indexById.has(option.linkto) && !targets.includes(option.linkto)) {
      targets.push(option.linkto);
    }
  }
  return targets;
}

/** The node whose response the walk followed to place box `index`; none for the root. */
function placedFrom(layout: FlowLayout, index: number): string | undefined {
  if (index === 0) return undefined;
  const ends = layout.edgeEnds;
  for (let i = 1; i < ends.length; i += 2) {
    if (ends[i] === index) return layout.nodes[ends[i - 1]!]!.id;
  }
  return undefined;
}

/** What the chart says of the box under the cursor. */
export function cursorAnnouncement(
  layout: FlowLayout,
  id: string,
  speaker: string,
  hasProblems = false,
): string {
  const index = layout.indexById.get(id);
  if (index === undefined) return '';
  const node = layout.nodes[index]!.data;
  const responses = node.options.length;
  const count = `${responses} ${responses === 1 ? 'response' : 'responses'}`;
  return `${speaker}: ${linePreview(node.line)}, ID: ${id}, ${count}${hasProblems ? ', has problems' : ''}`;
}
