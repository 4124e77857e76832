import { useEffect, useRef, useState } from 'react';
import { afterNextFrame } from './frames.ts';
import {
  advanceBuild,
  buildComplete,
  buildShare,
  sliceStep,
  NOTHING_BUILT,
  type ChartBuild,
} from './slicing.ts';

export interface ChartBuildState extends ChartBuild {
  readonly complete: boolean;
  /** The share of the work done, 0 to 1. */
  readonly share: number;
}

/**
 * Puts a chart of `groupCount` groups on screen a slice at a time, each slice in a task
 * of its own, so input and painting get their turn in between. The first commit draws
 * no group at all: the editor beside the chart shows first. Slices are sized to the time
 * the last one took. A chart of one group is small enough to draw at once, as it always was.
 * A new document needs a new build: mount the chart afresh (a key). While not `active`
 * the build stands still.
 */
export function useChartBuild(
  groupCount: number,
  textShown: boolean,
  active = true,
): ChartBuildState {
  const [stored, setStored] = useState(NOTHING_BUILT);
  const pacing = useRef({ step: 1, sliceStarted: 0 });
  // Texts that stop showing are dropped at once; they are built again when they come back.
  const immediate = groupCount <= 1;
  const build: ChartBuild = immediate
    ? { built: groupCount, texted: textShown ? groupCount : 0 }
    : textShown
      ? stored
      : { built: stored.built, texted: 0 };
  // Kept in step, so a chart that outgrows one group goes on from what is drawn.
  if (stored.built !== build.built || stored.texted !== build.texted) setStored(build);
  const complete = buildComplete(build, groupCount, textShown);

  useEffect(() => {
    if (!active) return;
    if (complete) {
      pacing.current.sliceStarted = 0;
      return;
    }
    return afterNextFrame(() => {
      const now = performance.now();
      const pace = pacing.current;
      if (pace.sliceStarted > 0) {
        pace.step = sliceStep(pace.step, now - pace.sliceStarted, groupCount);
      }
      pace.sliceStarted = now;
      setStored((latest) => advanceBuild(latest, groupCount, textShown, pace.step));
    });
  }, [stored, groupCount, textShown, complete, active]);

  return { ...build, complete, share: buildShare(build, groupCount, textShown) };
}
