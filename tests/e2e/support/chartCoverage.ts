/**
 * Whether a screenshot of the chart shows its shape: every 8 x 8 device-pixel cell that holds a
 * box centre has a pixel standing out against the panel by 3:1 or more (the contrast asked of
 * graphical objects), and the current node carries a ring in the accent colour. Pure, so the
 * browser tests and the real-window tests judge the same way.
 */

/** Raw pixels, `channels` bytes each (3 or 4), row by row. */
export interface Pixels {
  readonly data: Uint8Array;
  readonly width: number;
  readonly height: number;
  readonly channels: number;
}

/** A rectangle in device pixels of the screenshot. */
export interface PixelArea {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export const CELL = 8;
export const LEAST_CONTRAST = 3;

function luminance(r: number, g: number, b: number): number {
  const linear = (c: number) => {
    const s = c / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/** The contrast ratio of two luminances, 1 to 21. */
export function contrast(a: number, b: number): number {
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

/**
 * The panel's background in each row of `area` as a luminance, from the commonest colour of each
 * row; the scanlines make it differ from row to row, in stripes of `period` device pixels.
 */
function rowBackgrounds(pixels: Pixels, area: PixelArea, period: number): number[] {
  const rows: number[] = [];
  for (let y = area.y; y < area.y + area.height; y++) {
    const counts = new Map<number, number>();
    let best = 0;
    let bestCount = -1;
    for (let x = area.x; x < area.x + area.width; x++) {
      const at = (y * pixels.width + x) * pixels.channels;
      const key = (pixels.data[at]! << 16) | (pixels.data[at + 1]! << 8) | pixels.data[at + 2]!;
      const count = (counts.get(key) ?? 0) + 1;
      counts.set(key, count);
      if (count > bestCount) [best, bestCount] = [key, count];
    }
    rows.push(luminance(best >> 16, (best >> 8) & 255, best & 255));
  }
  // A drawing that fills a row (a long chain) would pass for its background: each row takes the
  // median of the rows of the same phase of the scanlines' stripes.
  return rows.map((_, y) => {
    const same = rows.filter((_, other) => (other - y) % period === 0).sort((a, b) => a - b);
    return same[Math.floor(same.length / 2)]!;
  });
}

export interface Coverage {
  /** Cells holding a box centre. */
  readonly cells: number;
  /** Of them, those without a pixel of 3:1 contrast against the panel. */
  readonly blank: number;
  /** A few blank cells, as "x,y" of their top-left pixel, to say where. */
  readonly blankExamples: readonly string[];
}

/** How many cells holding one of `centres` (device pixels of the screenshot) show nothing. */
export function chartCoverage(
  pixels: Pixels,
  area: PixelArea,
  centres: readonly { x: number; y: number }[],
  stripePeriod = 4,
): Coverage {
  const backgrounds = rowBackgrounds(pixels, area, Math.round(stripePeriod));
  const cells = new Set<string>();
  for (const { x, y } of centres) {
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) continue;
    const cx = Math.floor((x - area.x) / CELL);
    const cy = Math.floor((y - area.y) / CELL);
    cells.add(`${cx},${cy}`);
  }
  let blank = 0;
  const blankExamples: string[] = [];
  for (const cell of cells) {
    const [cx, cy] = cell.split(',').map(Number) as [number, number];
    let seen = false;
    for (let dy = 0; dy < CELL && !seen; dy++) {
      const y = area.y + cy * CELL + dy;
      if (y >= area.y + area.height) break;
      for (let dx = 0; dx < CELL; dx++) {
        const x = area.x + cx * CELL + dx;
        if (x >= area.x + area.width) break;
        const at = (y * pixels.width + x) * pixels.channels;
        const l = luminance(pixels.data[at]!, pixels.data[at + 1]!, pixels.data[at + 2]!);
        if (contrast(l, backgrounds[y - area.y]!) >= LEAST_CONTRAST) {
          seen = true;
          break;
        }
      }
    }
    if (!seen) {
      blank++;
      if (blankExamples.length < 5) {
        blankExamples.push(`${area.x + cx * CELL},${area.y + cy * CELL}`);
      }
    }
  }
  return { cells: cells.size, blank, blankExamples };
}

/**
 * Pixels near `centre` (within `outer` device pixels, beyond `inner`) in a colour close to `rgb`:
 * a ring drawn there shows as many.
 */
export function ringPixels(
  pixels: Pixels,
  centre: { x: number; y: number },
  inner: number,
  outer: number,
  rgb: readonly [number, number, number],
): number {
  let found = 0;
  for (let y = Math.floor(centre.y - outer); y <= centre.y + outer; y++) {
    for (let x = Math.floor(centre.x - outer); x <= centre.x + outer; x++) {
      if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) continue;
      const distance = Math.hypot(x - centre.x, y - centre.y);
      if (distance < inner || distance > outer) continue;
      const at = (y * pixels.width + x) * pixels.channels;
      const near =
        Math.abs(pixels.data[at]! - rgb[0]) +
          Math.abs(pixels.data[at + 1]! - rgb[1]) +
          Math.abs(pixels.data[at + 2]! - rgb[2]) <
        120;
      if (near) found++;
    }
  }
  return found;
}
