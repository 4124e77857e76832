import { BOX_HEIGHT, BOX_WIDTH, type FlowNode } from './layoutDialogueFlow.ts';

/** Space left around the outermost boxes. */
const VIEW_MARGIN = 25;
/** How far the curve's control points stand out from its ends. */
const CURVE_REACH = 50;
const PREVIEW_LENGTH = 50;

/** "left top width height" of the drawing around all boxes, or "" when there are none. */
export function flowViewBox(nodes: readonly FlowNode[]): string {
  if (nodes.length === 0) return '';
  let left = Infinity;
  let right = -Infinity;
  let top = Infinity;
  let bottom = -Infinity;
  for (const node of nodes) {
    if (node.x < left) left = node.x;
    if (node.x > right) right = node.x;
    if (node.y < top) top = node.y;
    if (node.y > bottom) bottom = node.y;
  }
  top -= BOX_HEIGHT / 2;
  bottom += BOX_HEIGHT / 2;
  right += BOX_WIDTH;
  const m = VIEW_MARGIN;
  return `${left - m} ${top - m} ${right - left + 2 * m} ${bottom - top + 2 * m}`;
}

/** One Bézier curve from the middle of a right side to the middle of a left side. */
export function edgePath(x1: number, y1: number, x2: number, y2: number): string {
  return `M ${x1} ${y1} C ${x1 + CURVE_REACH} ${y1}, ${x2 - CURVE_REACH} ${y2}, ${x2} ${y2}`;
}

/**
 * The first 50 UTF-16 code units of a line, with "..." when it is longer. A character
 * that the cut would split in half is dropped rather than shown as a broken glyph.
 */
export function linePreview(line: string): string {
  if (line.length <= PREVIEW_LENGTH) return line;
  let end = PREVIEW_LENGTH;
  const last = line.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return `${line.slice(0, end)}...`;
}

/** The speaker shown in every box. */
export function speakerLabel(speakerName: string | undefined): string {
  return speakerName === undefined || speakerName === '' ? '???' : speakerName;
}
