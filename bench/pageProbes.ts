// Page-side probes the benches put into the page, kept as text: the bench runner's transform
// would add helpers the page lacks.
import { AFTER_FRAME_SOURCE } from './afterFrame.ts';

/** Hides the scanline overlay: the benches measure the page without it. */
export const HIDE_SCANLINES_SOURCE = `for (const lines of document.querySelectorAll('.scanline-effect'))
  lines.style.setProperty('display', 'none', 'important');`;

/**
 * Page-side source of `kvxGaps`: `start()` begins to track the longest time the page answered
 * nothing (no frame and no 5 ms timer), `stop()` ends it and gives that time.
 */
export const GAPS_SOURCE = `const kvxGaps = (() => {
  let s = { running: false };
  const tick = () => {
    const now = performance.now();
    if (s.last !== undefined && now - s.last > s.gap) s.gap = now - s.last;
    s.last = now;
  };
  const frame = () => { if (s.running) { tick(); requestAnimationFrame(frame); } };
  const timer = () => { if (s.running) { tick(); setTimeout(timer, 5); } };
  return {
    start() {
      s = { running: true, gap: 0, last: undefined };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    stop() { s.running = false; return s.gap; },
  };
})();`;

export interface KeyFigures {
  /** For each key, the time from the key press to the next painted frame. */
  painted: number[];
  /** The longest gap (0 when not tracked). */
  gap: number;
}

/**
 * Installs `window.kvxKeys` once: `begin({ gaps, controlOnly })` records each key's time to the
 * next painted frame (only keys with Control held when `controlOnly`) and, with `gaps`, the
 * longest gap; `end()` gives the figures as `KeyFigures`.
 */
export const KEY_PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  ${GAPS_SOURCE}
  ${HIDE_SCANLINES_SOURCE}
  if (window.kvxKeys) return;
  let s = null;
  document.addEventListener('keydown', (event) => {
    if (s === null || (s.controlOnly && !event.ctrlKey)) return;
    const start = event.timeStamp;
    const painted = s.painted;
    kvxAfterFrame(() => painted.push(performance.now() - start));
  }, true);
  window.kvxKeys = {
    begin({ gaps = true, controlOnly = false } = {}) {
      s = { painted: [], gaps, controlOnly };
      if (gaps) kvxGaps.start();
    },
    end() {
      const figures = { painted: s.painted, gap: s.gaps ? kvxGaps.stop() : 0 };
      s = null;
      return figures;
    },
  };
})()`;
