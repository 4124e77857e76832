import { runSteps, type Steps } from '../../document/index.ts';
import { ARROW_BACK, ARROW_HALF, ARROW_ON, CURVE_REACH } from '../model/flowGeometry.ts';
import { overviewPixelsInSteps, parseColour } from './overview.ts';
import type { FlowScene } from '../model/flowScene.ts';
import { isOverview, visibleRect, type AreaSize, type FlowView } from '../camera/flowViewport.ts';

/** The theme's colours of the chart, as the style sheet gives them to the drawn chart. */
export interface PictureColours {
  /** Curves and the boxes' outline (`--border-color`). */
  readonly line: string;
  /** Arrowheads and the current box's outline (`--accent-color-primary`). */
  readonly accent: string;
  /** Box fill (`--bg-color-dark`). */
  readonly fill: string;
  /** The current box's fill (`--bg-color-light`). */
  readonly currentFill: string;
  /** The outline of a box whose node has problems (`--error-color`). */
  readonly problem: string;
  /** A box of the overview, where the chart is too small for a scaled copy (`--text-color-secondary`). */
  readonly overviewBox: string;
  /** Where many boxes of the overview share a pixel (`--text-color-primary`). */
  readonly overviewDense: string;
}

/** The theme variable behind each colour of the picture. */
export const PICTURE_COLOUR_VARIABLES: Readonly<Record<keyof PictureColours, string>> = {
  line: '--border-color',
  accent: '--accent-color-primary',
  fill: '--bg-color-dark',
  currentFill: '--bg-color-light',
  problem: '--error-color',
  overviewBox: '--text-color-secondary',
  overviewDense: '--text-color-primary',
};

/** The part of a 2D canvas context the painter uses. */
export type PictureContext = Pick<
  CanvasRenderingContext2D,
  | 'setTransform'
  | 'clearRect'
  | 'beginPath'
  | 'moveTo'
  | 'lineTo'
  | 'bezierCurveTo'
  | 'closePath'
  | 'rect'
  | 'roundRect'
  | 'fill'
  | 'stroke'
  | 'fillStyle'
  | 'strokeStyle'
  | 'lineWidth'
  | 'createImageData'
  | 'putImageData'
>;

const STROKE_WIDTH = 2;
const NO_PROBLEMS: ReadonlySet<number> = new Set();
/** Items gathered into one path. */
const RUN = 256;
const CORNER_RADIUS = 4;
/** Below this share of the chart in view, only what is in view is painted. */
const LOOK_UP_SHARE = 0.25;

/**
 * Paints the chart as the drawn markup shows it, without the boxes' texts: curves with
 * their arrowheads first, then the boxes, the current one (index `current`, -1 for none)
 * in its accent outline and fill. Only what `view` shows is painted. The context's canvas
 * is `area` times `pixelRatio` device pixels. Items of one colour are gathered into paths of
 * a few hundred, which looks the same as painting them one by one: boxes never overlap, and
 * all curves share one colour.
 */
export function paintFlowPicture(...paint: Parameters<typeof paintFlowPictureInSteps>): void {
  runSteps(paintFlowPictureInSteps(...paint));
}

/**
 * paintFlowPicture as steps, one path a step, so a large picture can be painted over several
 * tasks. Nothing else may paint on `context` until the steps are done.
 */
export function* paintFlowPictureInSteps(
  context: PictureContext,
  scene: FlowScene,
  view: FlowView,
  area: AreaSize,
  pixelRatio: number,
  colours: PictureColours,
  current: number,
  problems: ReadonlySet<number> = NO_PROBLEMS,
): Steps<void> {
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, area.width * pixelRatio, area.height * pixelRatio);
  if (view.scale === 0) return;
  if (isOverview(view, pixelRatio)) {
    yield* paintOverview(context, scene, view, area, pixelRatio, colours);
    return;
  }
  const scale = view.scale * pixelRatio;
  context.setTransform(scale, 0, 0, scale, -view.left * scale, -view.top * scale);

  // Looking up what is in view pays only when little of the chart is; otherwise the canvas
  // drops what falls outside it for less.
  const shown = visibleRect(view, area);
  const all = scene.bounds;
  const lookUp =
    !view.fitted && shown.width * shown.height < LOOK_UP_SHARE * all.width * all.height;
  const curves = lookUp ? scene.curvesIn(shown) : null;
  const boxes = lookUp ? scene.boxesIn(shown) : null;
  const curveCount = curves?.length ?? scene.curveCount;
  const boxCount = boxes?.length ?? scene.boxCount;
  const c = scene.curves;

  // Paths are painted in runs: one path of tens of thousands of curves took the software
  // rasterizer half a minute to stroke, runs of a few hundred a few milliseconds each.
  context.lineWidth = STROKE_WIDTH;
  context.strokeStyle = colours.line;
  for (let from = 0; from < curveCount; from += RUN) {
    context.beginPath();
    for (let k = from; k < Math.min(curveCount, from + RUN); k++) {
      const j = 4 * (curves?.[k] ?? k);
      const x1 = c[j]!;
      const y1 = c[j + 1]!;
      const x2 = c[j + 2]!;
      const y2 = c[j + 3]!;
      context.moveTo(x1, y1);
      context.bezierCurveTo(x1 + CURVE_REACH, y1, x2 - CURVE_REACH, y2, x2, y2);
    }
    context.stroke();
    yield;
  }
  // Every curve ends heading right (its last control point lies straight left of its end),
  // so every arrowhead points right.
  context.fillStyle = colours.accent;
  for (let from = 0; from < curveCount; from += RUN) {
    context.beginPath();
    for (let k = from; k < Math.min(curveCount, from + RUN); k++) {
      const j = 4 * (curves?.[k] ?? k);
      const x2 = c[j + 2]!;
      const y2 = c[j + 3]!;
      context.moveTo(x2 - ARROW_BACK, y2 - ARROW_HALF);
      context.lineTo(x2 + ARROW_ON, y2);
      context.lineTo(x2 - ARROW_BACK, y2 + ARROW_HALF);
      context.closePath();
    }
    context.fill();
    yield;
  }

  const boxAt = (k: number) => boxes?.[k] ?? k;
  const others: number[] = [];
  const troubled: number[] = [];
  let currentShown = false;
  for (let k = 0; k < boxCount; k++) {
    const i = boxAt(k);
    if (i === current) currentShown = true;
    else if (problems.has(i)) troubled.push(i);
    else others.push(i);
  }
  yield* paintBoxes(context, scene, scale, others, colours.fill, colours.line);
  if (troubled.length > 0) {
    yield* paintBoxes(context, scene, scale, troubled, colours.fill, colours.problem);
  }
  if (currentShown) {
    const outline = problems.has(current) ? colours.problem : colours.accent;
    yield* paintBoxes(context, scene, scale, [current], colours.currentFill, outline);
  }
}

/**
 * Paints over a finished picture of `view` what a new current node changes: the box that was
 * current (`was`) as any other, and the current one (`current`) in its accent colours; -1 for
 * none. Boxes lie over everything else, so this is what a whole new picture would show there.
 */
export function paintCurrentChange(
  context: PictureContext,
  scene: FlowScene,
  view: FlowView,
  pixelRatio: number,
  colours: PictureColours,
  was: number,
  current: number,
  problems: ReadonlySet<number> = NO_PROBLEMS,
): void {
  const scale = view.scale * pixelRatio;
  // The overview marks the current node with a ring over it, not in its boxes.
  if (scale === 0 || isOverview(view, pixelRatio)) return;
  context.setTransform(scale, 0, 0, scale, -view.left * scale, -view.top * scale);
  context.lineWidth = STROKE_WIDTH;
  const outline = (i: number, usual: string) => (problems.has(i) ? colours.problem : usual);
  if (was >= 0) {
    runSteps(paintBoxes(context, scene, scale, [was], colours.fill, outline(was, colours.line)));
  }
  if (current >= 0) {
    const line = outline(current, colours.accent);
    runSteps(paintBoxes(context, scene, scale, [current], colours.currentFill, line));
  }
}

/** A rectangle of whole device pixels of the canvas. */
export interface DeviceArea {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/**
 * The device pixels of a canvas of `width` x `height` that box `index` can touch when painted
 * at `view`: the box, its outline and the pixel its edge's smoothing reaches. Null when none
 * of them is on the canvas.
 */
export function boxDeviceArea(
  scene: FlowScene,
  view: FlowView,
  pixelRatio: number,
  index: number,
  width: number,
  height: number,
): DeviceArea | null {
  const scale = view.scale * pixelRatio;
  const reach = STROKE_WIDTH / 2;
  const box = scene.boxRect(index);
  const left = Math.max(0, Math.floor((box.left - reach - view.left) * scale) - 1);
  const right = Math.min(width, Math.ceil((box.left + box.width + reach - view.left) * scale) + 1);
  const upper = Math.max(0, Math.floor((box.top - reach - view.top) * scale) - 1);
  const lower = Math.min(height, Math.ceil((box.top + box.height + reach - view.top) * scale) + 1);
  if (right <= left || lower <= upper) return null;
  return { x: left, y: upper, width: right - left, height: lower - upper };
}

/** Boxes `indexes` in one fill and outline, a path of a few hundred a step. */
function* paintBoxes(
  context: PictureContext,
  scene: FlowScene,
  scale: number,
  indexes: readonly number[],
  fill: string,
  line: string,
): Steps<void> {
  // Corners a fraction of a device pixel round are not worth their cost: plain rectangles, as
  // paths (a canvas's own rectangle strokes come out unlike the markup's at the smallest sizes).
  const rounded = CORNER_RADIUS * scale >= 0.5;
  for (let from = 0; from < indexes.length; from += RUN) {
    context.beginPath();
    for (let k = from; k < Math.min(indexes.length, from + RUN); k++) {
      const box = scene.boxRect(indexes[k]!);
      if (rounded) context.roundRect(box.left, box.top, box.width, box.height, CORNER_RADIUS);
      else context.rect(box.left, box.top, box.width, box.height);
    }
    context.fillStyle = fill;
    context.fill();
    context.strokeStyle = line;
    context.stroke();
    yield;
  }
}

/** The overview of the chart (see overviewPixelsInSteps), put on the canvas in one go. */
function* paintOverview(
  context: PictureContext,
  scene: FlowScene,
  view: FlowView,
  area: AreaSize,
  pixelRatio: number,
  colours: PictureColours,
): Steps<void> {
  const width = Math.round(area.width * pixelRatio);
  const height = Math.round(area.height * pixelRatio);
  if (width === 0 || height === 0) return;
  const pixels = yield* overviewPixelsInSteps(scene, view, pixelRatio, width, height, {
    box: parseColour(colours.overviewBox),
    dense: parseColour(colours.overviewDense),
    line: parseColour(colours.line),
  });
  const image = context.createImageData(width, height);
  image.data.set(pixels);
  context.putImageData(image, 0, 0);
}
