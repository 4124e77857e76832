import { useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import {
  holdTurns,
  runInSlices,
  whileWanted,
  type NodeMap,
  type Steps,
} from '../../document/index.ts';
import { buildFlowChartInSteps, GROUP_SIZE, type FlowChart } from '../model/flowChart.ts';
import { sceneOfInSteps } from '../model/flowScene.ts';
import { layoutDialogueFlowInSteps } from '../model/layoutDialogueFlow.ts';
import { afterNextFrame, nextFrameDrawn } from './frames.ts';

/** The first chart is still being made. */
export const LAYING_OUT = 'laying out';

/**
 * The chart a large chart starts from: laid out and built after the first frame, over several
 * tasks (at 50,000 nodes that is a few tenths of a second of work), so the editor beside the
 * chart shows and answers keys meanwhile. It is the chart of the tree the view was mounted
 * with; the view relinks it to the tree in hand. A small chart needs none (null): it is made
 * at once. While not `active`, nothing is made.
 */
export function useFirstChart(
  tree: NodeMap,
  rootId: string,
  active: boolean,
): FlowChart | null | typeof LAYING_OUT {
  const [mounted] = useState(() => ({ tree, rootId }));
  const [first, setFirst] = useState<FlowChart | null | typeof LAYING_OUT>(() =>
    tree.size <= GROUP_SIZE ? null : LAYING_OUT,
  );
  useEffect(() => {
    if (first !== LAYING_OUT || !active) return;
    let wanted = true;
    const cancel = afterNextFrame(() => {
      const steps = whileWanted(firstChartSteps(mounted.tree, mounted.rootId), () => wanted);
      void runInSlices(steps, { turn: 'chart' }).then((chart) => {
        if (wanted && chart !== undefined) {
          // Drawn in this very task, and shown in the next frame before the page's other
          // background work takes its next turn, which would otherwise come first.
          flushSync(() => setFirst(chart));
          holdTurns(nextFrameDrawn());
        }
      });
    });
    return () => {
      wanted = false;
      cancel();
    };
  }, [first, active, mounted]);
  return first;
}

function* firstChartSteps(tree: NodeMap, rootId: string): Steps<FlowChart> {
  const chart = yield* buildFlowChartInSteps(yield* layoutDialogueFlowInSteps(tree, rootId));
  // Its scene is kept for the chart's view, which then finds it made.
  yield* sceneOfInSteps(chart);
  return chart;
}
