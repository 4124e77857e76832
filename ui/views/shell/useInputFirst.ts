import { useEffect } from 'react';
import { holdTurns } from '../../document/index.ts';
import { nextFrameDrawn } from '../../flow/index.ts';

/** What the writer does that wants an answer on screen. */
const INPUT_EVENTS = ['keydown', 'pointerdown', 'wheel'] as const;

/**
 * A key, a press or a turn of the wheel is answered in the next frame before the page's
 * background work (the chart being made, the problems check, the figures) takes another turn:
 * a turn that was next would otherwise hold the answer's frame back by a slice.
 */
export function useInputFirst(): void {
  useEffect(() => {
    const onInput = () => holdTurns(nextFrameDrawn());
    const options = { capture: true, passive: true };
    for (const type of INPUT_EVENTS) window.addEventListener(type, onInput, options);
    return () => {
      for (const type of INPUT_EVENTS) window.removeEventListener(type, onInput, options);
    };
  }, []);
}
