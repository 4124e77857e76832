import type { Steps } from '../../document/index.ts';
import { boxRectAt, CURVE_REACH } from '../model/flowGeometry.ts';
import type { FlowScene } from '../model/flowScene.ts';
import type { FlowView } from '../camera/flowViewport.ts';

/** A colour as red, green and blue, 0 to 255. */
export type Rgb = readonly [number, number, number];

/** The overview's colours, from the theme. */
export interface OverviewColours {
  /** A lone box: stands out against the panel by well over 3:1 (`--text-color-secondary`). */
  readonly box: Rgb;
  /** Where many boxes share a pixel (`--text-color-primary`). */
  readonly dense: Rgb;
  /** Curves (`--border-color`). */
  readonly line: Rgb;
}

/** The smallest box of the overview, in device pixels each way. */
export const OVERVIEW_BOX_PIXELS = 2;
/** Boxes sharing a pixel at which it shows at its brightest (a lone box is at the dimmest). */
const DENSEST = 16;
/** Boxes handled between two pauses. */
const BOXES_PER_STEP = 16_384;
/** Curve samples handled between two pauses. */
const SAMPLES_PER_STEP = 65_536;
/** Curve samples the overview takes at most, per device pixel of the canvas. */
const CURVE_PIXELS_PER_PIXEL = 2;
/** Curves shorter than this many device pixels lie within their boxes' marks: left out. */
const SHORTEST_CURVE = 2;

/** "#rrggbb", "#rgb" or "rgb(r, g, b)" as numbers; black for anything else. */
export function parseColour(text: string): Rgb {
  const value = text.trim();
  const long = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(value);
  if (long) return [parseInt(long[1]!, 16), parseInt(long[2]!, 16), parseInt(long[3]!, 16)];
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(value);
  if (short) return [1, 2, 3].map((i) => parseInt(short[i]!.repeat(2), 16)) as unknown as Rgb;
  const rgb = /^rgba?\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)/i.exec(value);
  if (rgb) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3])];
  return [0, 0, 0];
}

/**
 * The chart's shape as RGBA pixels of a `width` x `height` device-pixel canvas showing `view` at
 * `pixelRatio`, for scales where a scaled copy would be too small to see: every box at least
 * 2 x 2 device pixels around where it stands, brighter where several share a pixel; curves as
 * one-pixel lines, faint where more of them cross a pixel than it can show, left out where they
 * would lie within their boxes' marks. The rest is left clear, so the panel shows through.
 */
export function* overviewPixelsInSteps(
  scene: FlowScene,
  view: FlowView,
  pixelRatio: number,
  width: number,
  height: number,
  colours: OverviewColours,
): Steps<Uint8ClampedArray> {
  const pixels = new Uint8ClampedArray(width * height * 4);
  const scale = view.scale * pixelRatio;
  if (scale === 0 || width === 0 || height === 0) return pixels;
  const toX = (x: number) => (x - view.left) * scale;
  const toY = (y: number) => (y - view.top) * scale;

  // Curves first, counted per pixel each once, so the boxes lie over them.
  const crossings = new Uint16Array(width * height);
  const c = scene.curves;
  let samples = 0;
  // More curve than the canvas has pixels to show: the rest is left out, the first in drawing
  // order (nearest the start of the conversation) kept.
  let budget = CURVE_PIXELS_PER_PIXEL * width * height;
  for (let j = 0; j < scene.curveCount; j++) {
    const x1 = toX(c[4 * j]!);
    const y1 = toY(c[4 * j + 1]!);
    const x2 = toX(c[4 * j + 2]!);
    const y2 = toY(c[4 * j + 3]!);
    const length = Math.hypot(x2 - x1, y2 - y1);
    if (length < SHORTEST_CURVE) continue;
    if (
      Math.max(x1, x2) + CURVE_REACH * scale < 0 ||
      Math.min(x1, x2) - CURVE_REACH * scale >= width
    )
      continue;
    if (Math.max(y1, y2) < 0 || Math.min(y1, y2) >= height) continue;
    const reach = CURVE_REACH * scale;
    // Samples no more than a device pixel apart along the curve's longer run: its control
    // points stand out `reach` sideways at both ends, and it runs up to 1.5 times its mean
    // speed in the middle.
    const run = Math.max(Math.abs(x2 - x1) + 2 * reach, Math.abs(y2 - y1));
    const count = Math.ceil(run * 1.6) + 1;
    if (budget < count) break;
    budget -= count;
    let last = -1;
    for (let s = 0; s <= count; s++) {
      const t = s / count;
      const u = 1 - t;
      // The markup's curve: control points `reach` right of its start and left of its end.
      const x =
        u * u * u * x1 +
        3 * u * u * t * (x1 + reach) +
        3 * u * t * t * (x2 - reach) +
        t * t * t * x2;
      const y = (u * u * u + 3 * u * u * t) * y1 + (3 * u * t * t + t * t * t) * y2;
      const px = Math.floor(x);
      const py = Math.floor(y);
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const at = py * width + px;
      if (at === last) continue;
      last = at;
      if (crossings[at]! < 0xffff) crossings[at]! += 1;
    }
    samples += count;
    if (samples >= SAMPLES_PER_STEP) {
      samples = 0;
      yield;
    }
  }
  const [lr, lg, lb] = colours.line;
  for (let at = 0; at < crossings.length; at++) {
    const n = crossings[at]!;
    if (n === 0) continue;
    pixels[4 * at] = lr;
    pixels[4 * at + 1] = lg;
    pixels[4 * at + 2] = lb;
    // One curve a pixel shows whole; more than the pixel can tell apart, faintly.
    pixels[4 * at + 3] = n === 1 ? 255 : n === 2 ? 160 : 90;
  }
  yield;

  // Boxes: each adds one to every pixel it covers.
  const cover = new Uint16Array(width * height);
  const b = scene.boxes;
  // Every box has the same size and the same place against its numbers: that of a box at 0, 0.
  const unit = boxRectAt(0, 0);
  const [centreX, centreY] = [unit.left + unit.width / 2, unit.top + unit.height / 2];
  const boxWidth = Math.max(OVERVIEW_BOX_PIXELS, Math.round(unit.width * scale));
  const boxHeight = Math.max(OVERVIEW_BOX_PIXELS, Math.round(unit.height * scale));
  for (let i = 0; i < scene.boxCount; i++) {
    if (i % BOXES_PER_STEP === BOXES_PER_STEP - 1) yield;
    const left = Math.round(toX(b[2 * i]! + centreX) - boxWidth / 2);
    const top = Math.round(toY(b[2 * i + 1]! + centreY) - boxHeight / 2);
    if (left + boxWidth <= 0 || top + boxHeight <= 0 || left >= width || top >= height) continue;
    const x0 = Math.max(0, left);
    const x1 = Math.min(width, left + boxWidth);
    const y0 = Math.max(0, top);
    const y1 = Math.min(height, top + boxHeight);
    for (let y = y0; y < y1; y++) {
      for (let at = y * width + x0, end = y * width + x1; at < end; at++) {
        if (cover[at]! < 0xffff) cover[at]! += 1;
      }
    }
  }
  yield;
  const [br, bg, bb] = colours.box;
  const [dr, dg, db] = colours.dense;
  const most = Math.log2(DENSEST);
  for (let at = 0; at < cover.length; at++) {
    const n = cover[at]!;
    if (n === 0) continue;
    const t = Math.min(1, Math.log2(n) / most);
    pixels[4 * at] = br + (dr - br) * t;
    pixels[4 * at + 1] = bg + (dg - bg) * t;
    pixels[4 * at + 2] = bb + (db - bb) * t;
    pixels[4 * at + 3] = 255;
  }
  return pixels;
}
