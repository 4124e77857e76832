import { memo } from 'react';
import type { FlowChart } from '../model/flowChart.ts';
import type { FlowScene } from '../model/flowScene.ts';
import { FlowBox } from './FlowBox.tsx';
import { FlowEdge } from './FlowEdge.tsx';

interface Props {
  chart: FlowChart;
  scene: FlowScene;
  /** The boxes and curves near the view, in drawing order. */
  near: { readonly boxes: readonly number[]; readonly curves: readonly number[] };
  currentId: string;
  /** Nodes with problems, if any. */
  problemIds?: ReadonlySet<string>;
  speaker: string;
  onNodeClick: (nodeId: string) => void;
  onBoxFocus: (nodeId: string) => void;
}

/**
 * The boxes and curves of a zoomed-in chart that stand in or near the view, as the fitted
 * chart draws them, texts included: curves first, then boxes, each in drawing order.
 */
export const WindowedMarkup = memo(function WindowedMarkup({
  chart,
  scene,
  near,
  currentId,
  problemIds,
  speaker,
  onNodeClick,
  onBoxFocus,
}: Props) {
  const c = scene.curves;
  return (
    <>
      {near.curves.map((j) => (
        <FlowEdge
          key={`curve ${j}`}
          x1={c[4 * j]!}
          y1={c[4 * j + 1]!}
          x2={c[4 * j + 2]!}
          y2={c[4 * j + 3]!}
        />
      ))}
      {near.boxes.map((i) => {
        const node = chart.layout.nodes[i]!;
        return (
          <FlowBox
            key={node.id}
            id={node.id}
            x={node.x}
            y={node.y}
            line={node.data.line}
            speaker={speaker}
            textShown
            current={node.id === currentId}
            problem={problemIds?.has(node.id) ?? false}
            onNodeClick={onNodeClick}
            onBoxFocus={onBoxFocus}
            tabStop={false}
          />
        );
      })}
    </>
  );
});
