// The in-page probe shared by the typing benchmarks.

import { AFTER_FRAME_SOURCE } from './afterFrame.ts';

export interface Figures {
  handled: number[];
  painted: number[];
}

/**
 * Records, for every key press and every click on a box, how long after the input
 * event was made the page had handled it (React has committed) and had painted the
 * next frame (the first task after the frame's animation callback: bench/afterFrame.ts).
 * Kept as text: the bench runner's transform would add helpers the page lacks. Running it again
 * in the same page clears the figures.
 */
export const INSTALL_PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  window.kvxProbe = { handled: [], painted: [] };
  // Installing again only starts the figures afresh: a second set of listeners would count
  // every input twice.
  if (window.kvxProbeListening) return;
  window.kvxProbeListening = true;
  const measure = (event) => {
    const start = event.timeStamp;
    setTimeout(() => window.kvxProbe.handled.push(performance.now() - start), 0);
    kvxAfterFrame(() => window.kvxProbe.painted.push(performance.now() - start));
  };
  document.addEventListener('keydown', measure, true);
  document.addEventListener('click', (event) => {
    // A box drawn as markup, or the painted chart (whose clicks land on the drawing itself).
    if (event.target instanceof Element && event.target.closest('.flow-node, .visualizer-wrapper svg')) measure(event);
  }, true);
})()`;

export const median = (xs: number[]) =>
  [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? NaN;

export interface TypingRun {
  typing: Figures;
  clicks: Figures;
}

/** Prints the medians of the small and the large document side by side, with their ratio. */
export function printTypingTable(
  title: string,
  largeSize: number,
  small: TypingRun,
  large: TypingRun,
) {
  const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(16)).join(''));
  console.log(title);
  row(['', 'default doc', `${largeSize} nodes`, 'ratio']);
  const line = (name: string, a: number[], b: number[]) =>
    row([
      name,
      median(a).toFixed(1),
      median(b).toFixed(1),
      `${(median(b) / median(a)).toFixed(2)}x`,
    ]);
  line('key handled', small.typing.handled, large.typing.handled);
  line('key painted', small.typing.painted, large.typing.painted);
  line('click handled', small.clicks.handled, large.clicks.handled);
  line('click painted', small.clicks.painted, large.clicks.painted);
  console.log(
    `samples: ${large.typing.painted.length} key presses, ${large.clicks.painted.length} clicks per document; one frame is 16.7 ms`,
  );
}
