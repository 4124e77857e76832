import { memo } from 'react';
import { edgePath } from '../model/flowGeometry.ts';

interface Props {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
}

/**
 * One arrow from the middle of a box's right side to the middle of a box's left side.
 * Its stroke, fill and arrowhead come from the style sheet (see flow.css).
 */
export const FlowEdge = memo(function FlowEdge({ x1, y1, x2, y2 }: Props) {
  return <path className="flow-edge" d={edgePath(x1, y1, x2, y2)} />;
});
