// How the page benches print their figures.
import type { Target } from './pageSession.ts';

/** The heading of a bench's table: where it ran. `engine` names the window's engine too. */
export const targetTitle = (target: Target, engine?: string) =>
  target === 'chromium'
    ? 'Headless Chromium, 800 x 600'
    : `The real window (automation build${engine === undefined ? '' : `, ${engine}`}), 800 x 600`;

/** Prints one row of a table, each cell right-aligned to `width`. */
export const printRow = (cells: string[], width: number) =>
  console.log(cells.map((c) => c.padStart(width)).join(''));

/** `b` against `a`, as "1.23x". */
export const ratio = (a: number, b: number) => `${(b / a).toFixed(2)}x`;
