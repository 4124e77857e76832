import { useLayoutEffect, useMemo, useState } from 'react';
import type { NodeMap } from '../document/index.ts';
import { createFlowChartCache, GROUP_SIZE } from './flowChart.ts';
import { boxTextDrawn, fittedScale, speakerLabel } from './flowGeometry.ts';
import { FlowBoxGroup } from './FlowBoxGroup.tsx';
import { FlowEdgeGroup } from './FlowEdgeGroup.tsx';
import { useChartBuild } from './useChartBuild.tsx';
import './flow.css';

interface Props {
  tree: NodeMap;
  rootId: string;
  speakerName: string | undefined;
  onNodeClick: (nodeId: string) => void;
  currentNodeId: string;
}

/**
 * The conversation as a left-to-right chart; clicking a box makes its node current.
 * A large chart is put on screen in slices after the first frame; mount it afresh (a
 * key) for another document, so nothing of the old one stays while the new one builds.
 */
export function DialogueVisualizer({
  tree,
  rootId,
  speakerName,
  onNodeClick,
  currentNodeId,
}: Props) {
  // The cache keeps the previous chart so a new layout can reuse its unchanged parts.
  const [chartFor] = useState(createFlowChartCache);
  const chart = useMemo(() => chartFor(tree, rootId), [chartFor, tree, rootId]);
  const [drawing, setDrawing] = useState<SVGSVGElement | null>(null);
  const area = useElementSize(drawing);
  // A chart scaled so far down that no box text would leave a mark is drawn without the
  // texts; until the drawing has been measured they wait.
  const textDrawn =
    area !== null &&
    chart.viewBoxRect !== null &&
    boxTextDrawn(fittedScale(chart.viewBoxRect, area.width, area.height) * window.devicePixelRatio);
  const groupCount = Math.max(chart.boxGroups.length, chart.edgeGroups.length);
  const build = useChartBuild(groupCount, textDrawn);

  if (chart.viewBoxRect === null) {
    return <div className="visualizer-wrapper">No dialogue tree to display.</div>;
  }

  const speaker = speakerLabel(speakerName);
  const currentIndex = chart.layout.indexById.get(currentNodeId);
  const currentGroup = currentIndex === undefined ? -1 : Math.floor(currentIndex / GROUP_SIZE);

  return (
    <div className="visualizer-wrapper">
      <h3>Dialogue Flow</h3>
      <svg
        ref={setDrawing}
        className={textDrawn ? undefined : 'flow-text-hidden'}
        width="100%"
        height="calc(100% - 70px)"
        viewBox={chart.viewBox}
      >
        <defs>
          <marker
            id="arrow"
            viewBox="0 0 10 10"
            refX={8}
            refY={5}
            markerWidth={6}
            markerHeight={6}
            orient="auto-start-reverse"
          >
            <path d="M 0 0 L 10 5 L 0 10 z" fill="var(--accent-color-primary)" />
          </marker>
        </defs>
        {chart.edgeGroups.slice(0, build.built).map((edges, group) => (
          <FlowEdgeGroup key={group} edges={edges} />
        ))}
        {chart.boxGroups.slice(0, build.built).map((nodes, group) => (
          <FlowBoxGroup
            key={group}
            nodes={nodes}
            currentId={group === currentGroup ? currentNodeId : null}
            speaker={speaker}
            textShown={group < build.texted}
            onNodeClick={onNodeClick}
          />
        ))}
      </svg>
      {!build.complete && <BuildProgress share={build.share} />}
    </div>
  );
}

/** A small note over the chart's corner while it is being drawn. */
function BuildProgress({ share }: { share: number }) {
  const percent = Math.floor(share * 100);
  return (
    <div
      className="flow-progress"
      role="progressbar"
      aria-label="Drawing the chart"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
    >
      {`DRAWING... ${percent}%`}
    </div>
  );
}

interface ElementSize {
  readonly width: number;
  readonly height: number;
}

/**
 * The CSS pixel size of `element`, kept current as it is resized. Null until it is
 * first measured, which happens before the browser paints it.
 */
function useElementSize(element: Element | null): ElementSize | null {
  const [size, setSize] = useState<ElementSize | null>(null);
  useLayoutEffect(() => {
    if (element === null) return;
    const measure = () => {
      // A hidden chart has no box to measure; it keeps its size for when it shows again.
      if (element.getClientRects().length === 0) return;
      const { width, height } = element.getBoundingClientRect();
      setSize((before) =>
        before !== null && before.width === width && before.height === height
          ? before
          : { width, height },
      );
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return size;
}
