import { useEffect, useRef, useState } from 'react';
import { afterNextFrame } from './frames.ts';
import { nextStep, TAKE_APART_TARGET_MS } from './slicing.ts';

/**
 * While `retired` is given: how many of the `built` groups are still to stay, fewer in
 * every task, each slice sized to the time the last one took; at none, `retired` is called.
 * Otherwise all of them.
 */
export function useTakeApart(built: number, retired: (() => void) | undefined): number {
  const [left, setLeft] = useState<number | null>(null);
  const pacing = useRef({ step: 1, sliceStarted: 0 });
  const active = retired !== undefined;
  if (active && left === null) setLeft(built);
  useEffect(() => {
    if (!active || left === null) return;
    if (left === 0) {
      retired();
      return;
    }
    return afterNextFrame(() => {
      const now = performance.now();
      const pace = pacing.current;
      if (pace.sliceStarted > 0) {
        pace.step = nextStep(pace.step, now - pace.sliceStarted, TAKE_APART_TARGET_MS);
      }
      pace.sliceStarted = now;
      setLeft((latest) => Math.max(0, (latest ?? 0) - pace.step));
    });
  }, [active, left, retired]);
  return active && left !== null ? Math.min(left, built) : built;
}
