import { Fragment, memo } from 'react';
import { FlowBox } from './FlowBox.tsx';
import type { FlowNode } from '../model/layoutDialogueFlow.ts';

interface Props {
  nodes: readonly FlowNode[];
  /** The current node's id when its box is in this group, else null. */
  currentId: string | null;
  /** Nodes with problems, if any. */
  problemIds?: ReadonlySet<string>;
  speaker: string;
  /** Whether the boxes carry their texts (left out where they would be too small to see). */
  textShown: boolean;
  onNodeClick: (nodeId: string) => void;
  onBoxFocus?: (nodeId: string) => void;
}

/**
 * A run of boxes. Unchanged groups keep their props, so React skips them whole; the keyed
 * fragment makes the run one child for React, so a skip does not visit every box.
 */
export const FlowBoxGroup = memo(function FlowBoxGroup({
  nodes,
  currentId,
  problemIds,
  speaker,
  textShown,
  onNodeClick,
  onBoxFocus,
}: Props) {
  return (
    <Fragment key="boxes">
      {nodes.map((node) => (
        <FlowBox
          key={node.id}
          id={node.id}
          x={node.x}
          y={node.y}
          line={node.data.line}
          speaker={speaker}
          textShown={textShown}
          current={node.id === currentId}
          problem={problemIds?.has(node.id) ?? false}
          onNodeClick={onNodeClick}
          onBoxFocus={onBoxFocus}
        />
      ))}
    </Fragment>
  );
});
