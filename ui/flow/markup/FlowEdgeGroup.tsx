import { Fragment, memo } from 'react';
import type { DrawnEdge } from '../model/flowChart.ts';
import { FlowEdge } from './FlowEdge.tsx';

interface Props {
  edges: readonly DrawnEdge[];
}

/**
 * A run of edges, skipped whole by React while none of them moved. The keyed fragment
 * makes it one child for React, so skipping it costs the same however many it holds.
 */
export const FlowEdgeGroup = memo(function FlowEdgeGroup({ edges }: Props) {
  // Edges have no unique id (repeated pairs are drawn twice); their place in the walk serves.
  return (
    <Fragment key="edges">
      {edges.map((edge, place) => (
        <FlowEdge key={place} x1={edge.x1} y1={edge.y1} x2={edge.x2} y2={edge.y2} />
      ))}
    </Fragment>
  );
});
