import { BOX_HEIGHT, BOX_WIDTH, type FlowLayout, type FlowNode } from './layoutDialogueFlow.ts';

/** Space left around the outermost boxes. */
const VIEW_MARGIN = 25;
/** How far the curve's control points stand out from its ends. */
export const CURVE_REACH = 50;
/**
 * The arrowhead at a curve's end, in drawing units: the marker's triangle (10 by 10 marker
 * units, tip at (10, 5), anchored at (8, 5)) at 1.2 units per marker unit (6 stroke widths of
 * 2 over 10). Its tip lies 2.4 units beyond the end, its base 9.6 units back, 6 units each way.
 */
export const ARROW_BACK = 9.6;
export const ARROW_ON = 2.4;
export const ARROW_HALF = 6;
const PREVIEW_LENGTH = 50;

/** The drawing's view box in drawing units. */
export interface ViewBoxRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** The area all boxes take up, or null when there are none. */
export function boxBounds(nodes: readonly FlowNode[]): ViewBoxRect | null {
  if (nodes.length === 0) return null;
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
  const first = boxRectAt(left, top);
  const last = boxRectAt(right, bottom);
  return {
    left: first.left,
    top: first.top,
    width: last.left + last.width - first.left,
    height: last.top + last.height - first.top,
  };
}

/** The view box around all boxes with a margin, or null when there are none. */
export function flowViewBoxRect(nodes: readonly FlowNode[]): ViewBoxRect | null {
  const bounds = boxBounds(nodes);
  if (bounds === null) return null;
  const m = VIEW_MARGIN;
  return {
    left: bounds.left - m,
    top: bounds.top - m,
    width: bounds.width + 2 * m,
    height: bounds.height + 2 * m,
  };
}

/** The view box as the drawing's attribute writes it: "left top width height", or "" for none. */
export function viewBoxText(box: ViewBoxRect | null): string {
  return box === null ? '' : `${box.left} ${box.top} ${box.width} ${box.height}`;
}

/**
 * Drawing units per CSS pixel when a view box is fitted whole into an area: the
 * uniform scale of the default aspect-ratio handling. Zero for an empty area.
 */
export function fittedScale(view: ViewBoxRect, areaWidth: number, areaHeight: number): number {
  if (!(areaWidth > 0 && areaHeight > 0)) return 0;
  return Math.min(areaWidth / view.width, areaHeight / view.height);
}

/** The largest text of a box (speaker and line preview), in drawing units. */
const LARGEST_BOX_TEXT = 14;
/**
 * Text set smaller than this many device pixels leaves no mark: the renderer draws
 * nothing for it (measured in Chromium, whose cut-off lies between 0.6 and 0.8).
 */
const SMALLEST_DRAWN_TEXT = 0.5;

/** Whether the boxes' texts show at all at this many device pixels per drawing unit. */
export function boxTextDrawn(devicePixelsPerUnit: number): boolean {
  return LARGEST_BOX_TEXT * devicePixelsPerUnit >= SMALLEST_DRAWN_TEXT;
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

/** The rectangle of a box whose left edge is at `x` and whose middle is at `y`, in drawing units: the one place a box's size and anchor are applied. */
export function boxRectAt(x: number, y: number): ViewBoxRect {
  return { left: x, top: y - BOX_HEIGHT / 2, width: BOX_WIDTH, height: BOX_HEIGHT };
}

/** The rectangle of node `id`'s box in drawing units, or null when it has none. */
export function nodeBoxRect(layout: FlowLayout, id: string): ViewBoxRect | null {
  const index = layout.indexById.get(id);
  if (index === undefined) return null;
  const node = layout.nodes[index]!;
  return boxRectAt(node.x, node.y);
}
