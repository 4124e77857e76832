import { memo } from 'react';
import { nodeBoxRect } from '../model/flowGeometry.ts';
import type { FlowLayout } from '../model/layoutDialogueFlow.ts';

/** The rings' radius around a box of the overview, in CSS pixels. */
const RING_RADIUS = 8;

interface Props {
  layout: FlowLayout;
  /** CSS pixels per drawing unit. */
  scale: number;
  currentId: string;
  problemIds?: ReadonlySet<string>;
}

/**
 * Rings over the overview, the same size on screen at any scale, where a box alone is too small
 * to find: one in the error colour around each node with problems, and one in the accent colour
 * around the current node, last so it lies on top.
 */
export const OverviewMarks = memo(function OverviewMarks({
  layout,
  scale,
  currentId,
  problemIds,
}: Props) {
  const ring = (id: string, className: string) => {
    const box = nodeBoxRect(layout, id);
    if (box === null) return null;
    return (
      <circle
        key={`${className} ${id}`}
        className={className}
        cx={box.left + box.width / 2}
        cy={box.top + box.height / 2}
        r={RING_RADIUS / scale}
      />
    );
  };
  return (
    <>
      {[...(problemIds ?? [])].map((id) => ring(id, 'flow-problem-ring'))}
      {ring(currentId, 'flow-current-ring')}
    </>
  );
});
