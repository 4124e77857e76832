import { useEffect, useState } from 'react';
import { runInSlices, whileWanted, type NodeMap } from '../document/index.ts';
import { GROUP_SIZE } from './flowChart.ts';
import { layoutDialogueFlowInSteps, type FlowLayout } from './layoutDialogueFlow.ts';
import { afterNextFrame } from './useChartBuild.tsx';

/** The first layout is still being made. */
export const LAYING_OUT = 'laying out';

/**
 * The layout a large chart starts from: made after the first frame, over several tasks (at
 * 20,000 nodes it takes a tenth of a second), so the editor beside the chart shows and answers
 * keys meanwhile. It is the layout of the tree the chart was mounted with; the chart relinks
 * it to the tree in hand. A small chart needs none (null): it is laid out at once. While not
 * `active`, nothing is laid out.
 */
export function useFirstLayout(
  tree: NodeMap,
  rootId: string,
  active: boolean,
): FlowLayout | null | typeof LAYING_OUT {
  const [mounted] = useState(() => ({ tree, rootId }));
  const [first, setFirst] = useState<FlowLayout | null | typeof LAYING_OUT>(() =>
    tree.size <= GROUP_SIZE ? null : LAYING_OUT,
  );
  useEffect(() => {
    if (first !== LAYING_OUT || !active) return;
    let wanted = true;
    const cancel = afterNextFrame(() => {
      const steps = layoutDialogueFlowInSteps(mounted.tree, mounted.rootId);
      void runInSlices(whileWanted(steps, () => wanted)).then((layout) => {
        if (wanted && layout !== undefined) setFirst(layout);
      });
    });
    return () => {
      wanted = false;
      cancel();
    };
  }, [first, active, mounted]);
  return first;
}
