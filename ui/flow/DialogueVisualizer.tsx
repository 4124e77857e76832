import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import type { NodeMap } from '../document/index.ts';
import { nextStep, SLICE_TARGET_MS as SLICE_AIM } from './chartBuild.ts';
import { createFlowChartCache, GROUP_SIZE } from './flowChart.ts';
import { boxTextDrawn, fittedScale, speakerLabel } from './flowGeometry.ts';
import { FlowBoxGroup } from './FlowBoxGroup.tsx';
import { FlowEdgeGroup } from './FlowEdgeGroup.tsx';
import { afterNextFrame, useChartBuild } from './useChartBuild.tsx';
import './flow.css';

interface Props {
  tree: NodeMap;
  rootId: string;
  speakerName: string | undefined;
  onNodeClick: (nodeId: string) => void;
  currentNodeId: string;
  /** Controls from the editor shown at the right of the heading row (kept as given). */
  headingControls?: ReactNode;
}

interface ChartProps extends Props {
  /** Counts the documents opened: a new count is a new document, drawn from nothing. */
  documentKey: number;
  /** Where the chart shows (the editor's chart panel); null while the editor is not shown. */
  slot: HTMLElement | null;
}

interface Shown {
  readonly key: number;
  readonly props: Props;
  /** The element the chart draws into, the same for its whole life. */
  readonly host: HTMLElement;
}

interface Retiring extends Shown {
  readonly done: () => void;
}

/**
 * The chart of the document in hand, kept at one place in the tree whatever view shows, so
 * that a chart is never torn down in one go (removing tens of thousands of elements at
 * once freezes the page). Each chart draws into an element of its own, which stands in
 * `slot` while that chart is the one shown. When another document comes, or the editor
 * gives way to another view, the chart is taken out of the page that moment, which costs
 * little, and taken apart out of sight a slice at a time; a new chart builds meanwhile.
 */
export function DialogueChart({ documentKey, slot, ...props }: ChartProps) {
  const [retiring, setRetiring] = useState<readonly Retiring[]>([]);
  // Each showing of the editor draws a chart afresh, as does each document.
  const [showings, setShowings] = useState(0);
  const [wasShown, setWasShown] = useState(false);
  let showing = showings;
  if (wasShown !== (slot !== null)) {
    setWasShown(slot !== null);
    // Counted in this very render, or a chart would start under the old count and be
    // retired as soon as the new one is seen.
    if (slot !== null) setShowings(++showing);
  }
  const key = slot === null ? null : chartKey(documentKey, showing);
  const [live, setLive] = useState<Shown | null>(null);
  if ((live?.key ?? null) !== key) {
    if (live !== null) {
      const retired = live.key;
      const done = () => setRetiring((all) => all.filter((item) => item.key !== retired));
      setRetiring([...retiring, { ...live, done }]);
    }
    setLive(key === null ? null : { key, props, host: newHost() });
  } else if (live !== null && !sameProps(live.props, props)) {
    setLive({ ...live, props });
  }
  const liveHost = live?.host ?? null;
  useLayoutEffect(() => {
    if (slot === null || liveHost === null) return;
    slot.append(liveHost);
    return () => liveHost.remove();
  }, [slot, liveHost]);

  return [
    live !== null && createPortal(<DialogueVisualizer {...props} />, live.host, String(live.key)),
    ...retiring.map(({ key: retiredKey, props: old, host, done }) =>
      createPortal(<DialogueVisualizer {...old} retired={done} />, host, String(retiredKey)),
    ),
  ];
}

/** One key per document and showing, both counting up from 0 (showings stay well below 2^20). */
function chartKey(documentKey: number, showings: number): number {
  return documentKey * 2 ** 20 + showings;
}

function newHost(): HTMLElement {
  const host = document.createElement('div');
  host.className = 'flow-host';
  return host;
}

function sameProps(a: Props, b: Props): boolean {
  return (
    a.tree === b.tree &&
    a.rootId === b.rootId &&
    a.speakerName === b.speakerName &&
    a.onNodeClick === b.onNodeClick &&
    a.currentNodeId === b.currentNodeId &&
    a.headingControls === b.headingControls
  );
}

/**
 * The conversation as a left-to-right chart; clicking a box makes its node current.
 * A large chart is laid out after the first frame and put on screen in slices. Another
 * document gets a chart of its own (see DialogueChart), so nothing of the old one shows
 * while the new one builds. Given `retired`, the chart is hidden and taken apart in
 * slices, then calls it.
 */
export function DialogueVisualizer({
  tree,
  rootId,
  speakerName,
  onNodeClick,
  currentNodeId,
  headingControls,
  retired,
}: Props & { retired?: () => void }) {
  // The cache keeps the previous chart so a new layout can reuse its unchanged parts.
  const [chartFor] = useState(createFlowChartCache);
  // A large chart is laid out in a task of its own after the first frame (the layout of
  // 20,000 nodes takes a tenth of a second), so the editor beside it shows without waiting.
  const live = retired === undefined;
  const [laidOut, setLaidOut] = useState(() => tree.size <= GROUP_SIZE);
  useEffect(() => {
    if (!laidOut && live) return afterNextFrame(() => setLaidOut(true));
  }, [laidOut, live]);
  const chart = useMemo(
    () => (laidOut ? chartFor(tree, rootId) : null),
    [laidOut, chartFor, tree, rootId],
  );
  const [drawing, setDrawing] = useState<SVGSVGElement | null>(null);
  const area = useElementSize(drawing);
  // A chart scaled so far down that no box text would leave a mark is drawn without the
  // texts; until the drawing has been measured they wait.
  const measuredTextDrawn =
    area !== null &&
    chart?.viewBoxRect != null &&
    boxTextDrawn(fittedScale(chart.viewBoxRect, area.width, area.height) * window.devicePixelRatio);
  // A retired chart keeps its texts as they were: dropping them would be one more big change.
  const [textFrozen, setTextFrozen] = useState<boolean | null>(null);
  if (retired !== undefined && textFrozen === null) setTextFrozen(measuredTextDrawn);
  const textDrawn = live ? measuredTextDrawn : (textFrozen ?? measuredTextDrawn);
  const groupCount = chart === null ? 0 : Math.max(chart.boxGroups.length, chart.edgeGroups.length);
  const build = useChartBuild(groupCount, textDrawn, live);
  const left = useTakeApart(build.built, retired);

  if (chart !== null && chart.viewBoxRect === null) {
    return live ? (
      <div className="visualizer-wrapper">No dialogue tree to display.</div>
    ) : (
      <Retired retired={retired} />
    );
  }
  // A retired chart, out of the page, keeps its drawing element and loses its groups slice
  // by slice; it has no heading, mark or progress. It keeps its marker: the chart is retired
  // in the same commit that takes it out of the page, and its content changes first.
  const speaker = speakerLabel(speakerName);
  const currentIndex = live ? chart?.layout.indexById.get(currentNodeId) : undefined;
  const currentGroup = currentIndex === undefined ? -1 : Math.floor(currentIndex / GROUP_SIZE);
  const drawn = live ? build.built : left;

  return (
    <div className="visualizer-wrapper">
      {live && <h3>Dialogue Flow</h3>}
      {live && headingControls !== undefined && (
        <div className="flow-heading-controls">{headingControls}</div>
      )}
      <svg
        ref={setDrawing}
        className={textDrawn ? undefined : 'flow-text-hidden'}
        width="100%"
        height="calc(100% - 70px)"
        viewBox={chart?.viewBox}
      >
        {chart?.edgeGroups.slice(0, drawn).map((edges, group) => (
          <FlowEdgeGroup key={group} edges={edges} />
        ))}
        {chart?.boxGroups.slice(0, drawn).map((nodes, group) => (
          <FlowBoxGroup
            key={group}
            nodes={nodes}
            currentId={group === currentGroup ? currentNodeId : null}
            speaker={speaker}
            textShown={group < build.texted}
            onNodeClick={onNodeClick}
          />
        ))}
        {/* The arrow's marker comes after the curves that bear it and stays while they do:
            WebKit takes a drawing out of the page in document order, and a marker that goes
            before its curves costs time for every curve on every other one (20,000 curves
            held the window 15 s; with the marker last they go in a tenth of a second). */}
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
      </svg>
      {live && (
        <BuildProgress
          share={chart === null ? 0 : build.share}
          done={chart !== null && build.complete}
        />
      )}
    </div>
  );
}

/** A retired chart with nothing drawn: it goes at once. */
function Retired({ retired }: { retired: () => void }) {
  useEffect(retired, [retired]);
  return null;
}

/** How long one slice of taking an old chart apart should take. */
const TAKE_APART_SLICE_MS = 50;

/**
 * While `retired` is given: how many of the `built` groups are still to stay, fewer in
 * every task, each slice sized to the time the last one took; at none, `retired` is called.
 * Otherwise all of them.
 */
function useTakeApart(built: number, retired: (() => void) | undefined): number {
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
        // nextStep aims at its own slice time; scale the measure to aim at ours.
        const elapsed = ((now - pace.sliceStarted) * SLICE_AIM) / TAKE_APART_SLICE_MS;
        pace.step = nextStep(pace.step, elapsed);
      }
      pace.sliceStarted = now;
      setLeft((latest) => Math.max(0, (latest ?? 0) - pace.step));
    });
  }, [active, left, retired]);
  return active && left !== null ? Math.min(left, built) : built;
}

/**
 * A small note over the chart's corner while it is being drawn. Once the chart is complete
 * the note stays in the page unseen: taking an element out from above a large drawing made
 * WebKit paint all of it again, a third of a second at 20,000 boxes.
 */
function BuildProgress({ share, done }: { share: number; done: boolean }) {
  const percent = Math.floor(share * 100);
  return (
    <div
      className={done ? 'flow-progress flow-progress-done' : 'flow-progress'}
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
