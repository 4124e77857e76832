/** Reads the scanlines off a screenshot: which rows are darkened, with what period, how much. */

/** A screenshot as 8-bit RGB, row by row. */
export interface RgbImage {
  readonly width: number;
  readonly height: number;
  readonly rgb: Buffer;
}

export interface Area {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The mean brightness (R + G + B) of each row of the area, top to bottom. */
export function rowBrightness(image: RgbImage, area: Area): number[] {
  const rows: number[] = [];
  for (let y = area.y; y < area.y + area.height; y++) {
    let sum = 0;
    for (let x = area.x; x < area.x + area.width; x++) {
      const at = (y * image.width + x) * 3;
      sum += image.rgb[at]! + image.rgb[at + 1]! + image.rgb[at + 2]!;
    }
    rows.push(sum / area.width);
  }
  return rows;
}

export interface StripeFit {
  /** Rows y (counted from the top of the area) with (y - phase) mod 4 < 2 are the dark ones. */
  phase: number;
  /** Share of rows whose darkness fits that pattern (1 = all). */
  fit: number;
  /** Mean brightness of the dark rows over that of the clear rows. */
  darkRatio: number;
}

/**
 * Fits a pattern of 2 dark rows and 2 clear rows, repeating every 4, to a flat area's row
 * brightness. A row counts as dark below the middle between the darkest and the brightest row, so
 * stripes at a fraction of a pixel (a compositor's) fit as well as whole-row ones.
 */
export function fitStripes(rows: number[]): StripeFit {
  const middle = (Math.min(...rows) + Math.max(...rows)) / 2;
  const dark = rows.map((value) => value < middle);
  let best = { phase: 0, fit: -1 };
  for (let phase = 0; phase < 4; phase++) {
    const matching = dark.filter((isDark, y) => isDark === (y - phase + 4) % 4 < 2).length;
    if (matching / rows.length > best.fit) best = { phase, fit: matching / rows.length };
  }
  const mean = (values: number[]) => values.reduce((a, b) => a + b, 0) / values.length;
  const patternDark = (y: number) => (y - best.phase + 4) % 4 < 2;
  return {
    ...best,
    darkRatio:
      mean(rows.filter((_, y) => patternDark(y))) / mean(rows.filter((_, y) => !patternDark(y))),
  };
}
