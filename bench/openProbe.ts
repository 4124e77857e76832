// The in-page probe of bench/open.ts. Kept as text: the bench runner's transform would add
// helpers the page lacks. Installed once per page.

import { AFTER_FRAME_SOURCE } from './afterFrame.ts';

/**
 * `window.kvxOpen.begin(expectedChildren, rootTitle)` starts recording: a loop on animation
 * frames and one on 5 ms timers note when each ran, so the longest gap between two of them
 * is the longest time the page could not answer input. The frame loop also notes the first
 * frame that shows the editor on `rootTitle` and the first frame in which the chart holds
 * all its boxes and edges (`expectedChildren` children of the drawing, no progress note).
 * The pick of a file (its change event) is the start of an open, and of the gaps counted.
 * A key press is followed to the frame after it. `end()` stops and gives the figures in
 * milliseconds.
 */
/** The chart's progress note while it shows: once the chart is complete the note stays, hidden. */
export const DRAWING_NOTE_SHOWN = '.flow-progress:not(.flow-progress-done)';
/** The chart painted as one picture (boxes too small for their texts): complete once the note is done. */
export const CHART_PICTURE = '.visualizer-wrapper canvas';

export const OPEN_PROBE = `(() => {
  ${AFTER_FRAME_SOURCE}
  if (window.kvxOpen) return;
  let s = { running: false };
  const tick = (now) => {
    if (s.last !== undefined && now - s.last > s.gap) s.gap = now - s.last;
    s.last = now;
  };
  const frame = () => {
    if (!s.running) return;
    const now = performance.now();
    tick(now);
    if (s.editorAt === null && s.rootTitle !== null &&
        document.querySelector('.dialogue-editor h3')?.textContent === s.rootTitle) s.editorAt = now;
    if (s.completeAt === null && s.editorAt !== null && s.expected !== null) {
      const svg = document.querySelector('.visualizer-wrapper svg');
      if (svg && (svg.childElementCount === s.expected || document.querySelector('${CHART_PICTURE}')) && !document.querySelector('${DRAWING_NOTE_SHOWN}'))
        s.completeAt = now;
    }
    requestAnimationFrame(frame);
  };
  const timer = () => {
    if (!s.running) return;
    tick(performance.now());
    setTimeout(timer, 5);
  };
  document.addEventListener('change', (event) => {
    if (!s.running || event.target.type !== 'file' || s.picked !== null) return;
    s.picked = event.timeStamp;
    // Gaps count from here: setting the file can itself take the page's thread (Playwright
    // builds the File in the page from base64, half a second for a 20,000-node script).
    s.gap = 0;
    s.last = performance.now();
  }, true);
  document.addEventListener('keydown', (event) => {
    if (!s.running || s.keyFrame !== null) return;
    const start = event.timeStamp;
    const svg = document.querySelector('.visualizer-wrapper svg');
    s.keyDuringBuild = !svg || (svg.childElementCount !== s.expected && !document.querySelector('${CHART_PICTURE}')) || !!document.querySelector('${DRAWING_NOTE_SHOWN}');
    kvxAfterFrame(() => { s.keyFrame = performance.now() - start; });
  }, true);
  window.kvxOpen = {
    begin(expected, rootTitle) {
      s = { running: true, gap: 0, last: undefined, began: performance.now(), picked: null,
            expected, rootTitle, editorAt: null, completeAt: null, keyFrame: null, keyDuringBuild: null };
      requestAnimationFrame(frame);
      setTimeout(timer, 5);
    },
    peek() {
      const from = s.picked ?? s.began;
      return {
        editor: s.editorAt === null ? null : s.editorAt - from,
        complete: s.completeAt === null ? null : s.completeAt - from,
        keyFrame: s.keyFrame,
      };
    },
    end() {
      s.running = false;
      return { ...this.peek(), gap: s.gap, keyDuringBuild: s.keyDuringBuild };
    },
  };
})()`;

export interface OpenFigures {
  /** From the pick to the first frame showing the editor on the root. */
  editor: number | null;
  /** From the pick to the first frame with the whole chart. */
  complete: number | null;
  /** From a key press into the NPC line to the frame after it. */
  keyFrame: number | null;
  /** The longest time neither a frame nor a timer ran. */
  gap: number;
  keyDuringBuild: boolean | null;
}
