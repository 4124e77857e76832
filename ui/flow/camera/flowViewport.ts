import { boxTextDrawn, fittedScale, viewBoxText, type ViewBoxRect } from '../model/flowGeometry.ts';

/**
 * What part of the chart shows: `scale` CSS pixels per drawing unit, and the drawing point
 * at the area's top-left corner. `fitted` marks the view that shows the whole chart, scaled
 * and centred as the drawing's view box is by default; it follows the chart as it grows.
 */
export interface FlowView {
  readonly left: number;
  readonly top: number;
  readonly scale: number;
  readonly fitted: boolean;
}

/** The drawing area in CSS pixels. */
export interface AreaSize {
  readonly width: number;
  readonly height: number;
}

/** The closest zoom: a box 400 CSS pixels wide, its texts at twice their size. */
export const MAX_SCALE = 2;
/**
 * The scale at which the boxes' texts read comfortably (the line at about 10 CSS pixels), where
 * a double-click or Z goes in one step.
 */
export const READABLE_SCALE = 0.75;
/** How much one press of + or - zooms. */
export const KEY_ZOOM_STEP = 1.25;
/**
 * Zoomed in, the boxes in view are drawn with their texts as elements only while there are
 * at most this many near the view; more would make every pan step slower than a frame, and
 * their texts would be tiny anyway. Beyond it, the chart is painted as one picture.
 */
export const MARKUP_LIMIT = 400;

/** The view showing the whole of `content`, centred along the axis with room to spare. */
export function fitView(content: ViewBoxRect, area: AreaSize): FlowView {
  const scale = fittedScale(content, area.width, area.height);
  if (scale === 0) return { left: content.left, top: content.top, scale: 0, fitted: true };
  return {
    left: content.left - (area.width / scale - content.width) / 2,
    top: content.top - (area.height / scale - content.height) / 2,
    scale,
    fitted: true,
  };
}

/**
 * `view` kept within bounds: no closer than MAX_SCALE, no farther than the fit (which it then
 * becomes), and the middle of the area over the content, so some of the chart always shows
 * and zooming keeps the spot under the pointer in place right up to the chart's edges.
 */
export function clampView(view: FlowView, content: ViewBoxRect, area: AreaSize): FlowView {
  const fit = fitView(content, area);
  if (view.fitted || fit.scale === 0) return fit;
  const scale = Math.min(Math.max(fit.scale, MAX_SCALE), view.scale);
  // A hair above the fit counts as the fit, so zooming back out lands on it exactly.
  if (scale <= fit.scale * (1 + 1e-9)) return fit;
  return {
    left: clampAxis(view.left, content.left, content.width, area.width / scale),
    top: clampAxis(view.top, content.top, content.height, area.height / scale),
    scale,
    fitted: false,
  };
}

function clampAxis(start: number, contentStart: number, contentSize: number, shown: number) {
  return Math.min(
    Math.max(start, contentStart - shown / 2),
    contentStart + contentSize - shown / 2,
  );
}

/** `view` zoomed by `factor` around the area point (`x`, `y`), which stays over the same spot. */
export function zoomView(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  factor: number,
  x: number,
  y: number,
): FlowView {
  if (view.scale === 0) return view;
  const scale = view.scale * factor;
  const zoomed: FlowView = {
    left: view.left + x / view.scale - x / scale,
    top: view.top + y / view.scale - y / scale,
    scale,
    fitted: false,
  };
  return clampView(zoomed, content, area);
}

/**
 * The view at the scale where texts read (READABLE_SCALE) with the drawing point `spot` (by
 * default the one under it) at the area point (`x`, `y`); `view` itself when it is already that
 * close or closer.
 */
export function readableViewAt(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  x: number,
  y: number,
  spot?: { readonly x: number; readonly y: number },
): FlowView {
  if (view.scale === 0 || view.scale >= READABLE_SCALE) return view;
  const scale = READABLE_SCALE;
  const [sx, sy] = spot
    ? [spot.x, spot.y]
    : [view.left + x / view.scale, view.top + y / view.scale];
  return clampView(
    { left: sx - x / scale, top: sy - y / scale, scale, fitted: false },
    content,
    area,
  );
}

/**
 * The view at the scale where texts read with `rect` (drawing units) in the middle of the area,
 * or `view` moved as little as it takes to show it when already that close or closer.
 */
export function readableViewAround(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  rect: ViewBoxRect,
): FlowView {
  if (view.scale === 0) return view;
  if (view.scale >= READABLE_SCALE) return revealRect(view, content, area, rect, 0);
  const scale = READABLE_SCALE;
  const centred: FlowView = {
    left: rect.left + rect.width / 2 - area.width / scale / 2,
    top: rect.top + rect.height / 2 - area.height / scale / 2,
    scale,
    fitted: false,
  };
  return clampView(centred, content, area);
}

/** The map's share of the drawing area along each side, and its room from the area's edges. */
export const MAP_SHARE = 0.4;
export const MAP_INSET = 8;

/**
 * Which bottom corner of the area the map takes: the left, unless the box `rect` (the current
 * node's, drawing units) shows there, when the right.
 */
export function mapCorner(
  view: FlowView,
  area: AreaSize,
  rect: ViewBoxRect | null,
): 'left' | 'right' {
  if (rect === null || view.scale === 0) return 'left';
  const left = (rect.left - view.left) * view.scale;
  const top = (rect.top - view.top) * view.scale;
  const right = left + rect.width * view.scale;
  const bottom = top + rect.height * view.scale;
  const mapRight = MAP_INSET + area.width * MAP_SHARE;
  const mapTop = area.height - MAP_INSET - area.height * MAP_SHARE;
  const meets = left < mapRight && right > MAP_INSET && bottom > mapTop && top < area.height;
  return meets ? 'right' : 'left';
}

/** `view` moved to have the drawing point (`x`, `y`) in the middle of the area (a zoomed view only). */
export function centredView(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  x: number,
  y: number,
): FlowView {
  if (view.fitted || view.scale === 0) return view;
  const moved = {
    ...view,
    left: x - area.width / view.scale / 2,
    top: y - area.height / view.scale / 2,
  };
  return clampView(moved, content, area);
}

/** `view` moved so the drawing follows a pointer that moved by (`dx`, `dy`) CSS pixels. */
export function panView(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  dx: number,
  dy: number,
): FlowView {
  if (view.fitted || view.scale === 0) return view;
  const moved = { ...view, left: view.left - dx / view.scale, top: view.top - dy / view.scale };
  return clampView(moved, content, area);
}

/** The part of the drawing the area shows, in drawing units. */
export function visibleRect(view: FlowView, area: AreaSize): ViewBoxRect {
  if (view.scale === 0) return { left: view.left, top: view.top, width: 0, height: 0 };
  return {
    left: view.left,
    top: view.top,
    width: area.width / view.scale,
    height: area.height / view.scale,
  };
}

/** The drawing's view box attribute: the chart's own when fitted, else exactly the area's part. */
export function viewBoxAttribute(view: FlowView, area: AreaSize, content: ViewBoxRect): string {
  return view.fitted ? viewBoxText(content) : viewBoxText(visibleRect(view, area));
}

/**
 * `view`, moved as little as it takes to show all of `rect` with `margin` drawing units
 * around it (its top-left part where it is larger than the area). A fitted view shows all.
 */
export function revealRect(
  view: FlowView,
  content: ViewBoxRect,
  area: AreaSize,
  rect: ViewBoxRect,
  margin: number,
): FlowView {
  if (view.fitted || view.scale === 0) return view;
  const shown = visibleRect(view, area);
  const left = revealAxis(shown.left, shown.width, rect.left - margin, rect.width + 2 * margin);
  const top = revealAxis(shown.top, shown.height, rect.top - margin, rect.height + 2 * margin);
  if (left === view.left && top === view.top) return view;
  return clampView({ ...view, left, top }, content, area);
}

function revealAxis(start: number, shown: number, wanted: number, size: number): number {
  if (size >= shown || wanted < start) return wanted;
  if (wanted + size > start + shown) return wanted + size - shown;
  return start;
}

/** True when all of `rect` lies in the part of the drawing the view shows. */
export function showsRect(view: FlowView, area: AreaSize, rect: ViewBoxRect): boolean {
  const shown = visibleRect(view, area);
  return (
    rect.left >= shown.left &&
    rect.top >= shown.top &&
    rect.left + rect.width <= shown.left + shown.width &&
    rect.top + rect.height <= shown.top + shown.height
  );
}

/**
 * Where boxes and curves are put in the page as elements when zoomed in: the visible part
 * and half of it again on every side, with its edges on a grid of half the visible size,
 * so small pans keep the same stretch (and the same elements).
 */
export function windowRect(view: FlowView, area: AreaSize): ViewBoxRect {
  const shown = visibleRect(view, area);
  const cellWidth = shown.width / 2;
  const cellHeight = shown.height / 2;
  if (!(cellWidth > 0 && cellHeight > 0)) return shown;
  const left = (Math.floor(shown.left / cellWidth) - 1) * cellWidth;
  const top = (Math.floor(shown.top / cellHeight) - 1) * cellHeight;
  const right = (Math.ceil((shown.left + shown.width) / cellWidth) + 1) * cellWidth;
  const bottom = (Math.ceil((shown.top + shown.height) / cellHeight) + 1) * cellHeight;
  return { left, top, width: right - left, height: bottom - top };
}

/**
 * How the chart is drawn: `markup` (boxes and curves as elements, with their texts),
 * `picture` (all of it painted into one canvas as the markup looks, without texts) or
 * `overview` (painted too, as the chart's shape: where a box's texts would leave no mark, a
 * scaled copy would show nothing either). The fitted chart is markup wherever its texts would
 * leave a mark, as it always was; zoomed in, also only while few enough boxes stand near the
 * view (see MARKUP_LIMIT). The one rule for which of the three, everywhere.
 */
export type FlowDetail = 'markup' | 'picture' | 'overview';

export function levelOfDetail(
  view: FlowView,
  devicePixelRatio: number,
  boxesNearView: number,
): FlowDetail {
  if (!textsShow(view, devicePixelRatio)) return 'overview';
  return view.fitted || boxesNearView <= MARKUP_LIMIT ? 'markup' : 'picture';
}

/** True when `view` is drawn as the overview (see levelOfDetail; the boxes near it do not count). */
export function isOverview(view: FlowView, devicePixelRatio: number): boolean {
  return levelOfDetail(view, devicePixelRatio, 0) === 'overview';
}

/** True when the chart is painted into the canvas, as a picture or as the overview. */
export function isPainted(detail: FlowDetail | null): boolean {
  return detail === 'picture' || detail === 'overview';
}

/** True when `view` is close enough for the boxes' texts to leave a mark. */
export function textsShow(view: FlowView, devicePixelRatio: number): boolean {
  return boxTextDrawn(view.scale * devicePixelRatio);
}

/** The zoom factor of a wheel turn of `deltaY` pixels: 100 pixels (one notch) zoom by about a fifth. */
export function wheelZoomFactor(deltaY: number): number {
  return Math.exp(-deltaY * 0.002);
}
