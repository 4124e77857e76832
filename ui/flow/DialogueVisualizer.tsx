import {
  useCallback,
  useEffect,
  useId,
  useMemo,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
  type PointerEvent,
  type ReactNode,
} from 'react';
import { runInSlices, whileWanted, type NodeMap } from '../document/index.ts';
import { createFlowChartCache, GROUP_SIZE, type FlowChart } from './model/flowChart.ts';
import {
  cursorAnnouncement,
  moveCursor,
  type CursorMove,
  type FlowCursor,
} from './model/flowCursor.ts';
import { nodeBoxRect, speakerLabel, type ViewBoxRect } from './model/flowGeometry.ts';
import { sceneOf } from './model/flowScene.ts';
import {
  isPainted,
  KEY_ZOOM_STEP,
  mapCorner,
  levelOfDetail,
  textsShow,
  viewBoxAttribute,
  windowRect,
  type FlowDetail,
} from './camera/flowViewport.ts';
import { FlowBoxGroup } from './markup/FlowBoxGroup.tsx';
import { FlowEdgeGroup } from './markup/FlowEdgeGroup.tsx';
import { ChartMap } from './picture/ChartMap.tsx';
import { PictureLayer } from './picture/PictureLayer.tsx';
import { OverviewMarks } from './markup/OverviewMarks.tsx';
import { afterNextFrame } from './pacing/frames.ts';
import { useChartBuild } from './pacing/useChartBuild.ts';
import { useTakeApart } from './pacing/useTakeApart.ts';
import { useElementSize } from './camera/useElementSize.ts';
import { useItemsNear } from './camera/useItemsNear.ts';
import { BuildProgress } from './markup/BuildProgress.tsx';
import { CursorRing } from './markup/CursorRing.tsx';
import { useChartView, type ViewMemory } from './camera/useChartView.ts';
import { LAYING_OUT, useFirstChart } from './pacing/useFirstChart.ts';
import { WindowedMarkup } from './markup/WindowedMarkup.tsx';
import './flow.css';

export interface Props {
  tree: NodeMap;
  rootId: string;
  speakerName: string | undefined;
  onNodeClick: (nodeId: string) => void;
  currentNodeId: string;
  /** Controls from the editor shown at the right of the heading row (kept as given). */
  headingControls?: ReactNode;
  /** Nodes with problems: outlined in the error colour, marked in the overview, named so. */
  problemNodeIds?: ReadonlySet<string>;
}

/**
 * The conversation as a left-to-right chart; clicking a box makes its node current.
 * A large chart is laid out after the first frame and put on screen in slices. Another
 * document gets a chart of its own (see DialogueChart), so nothing of the old one shows
 * while the new one builds. Given `retired`, the chart is hidden and taken apart in
 * slices, then calls it. Given `viewMemory`, the chart starts at the view kept there and
 * keeps its own in it.
 */
export function DialogueVisualizer({
  tree,
  rootId,
  speakerName,
  onNodeClick,
  currentNodeId,
  headingControls,
  problemNodeIds,
  retired,
  viewMemory,
}: Props & { retired?: () => void; viewMemory?: ViewMemory }) {
  // The cache keeps the previous chart so a new layout can reuse its unchanged parts.
  const [chartFor] = useState(createFlowChartCache);
  const live = retired === undefined;
  const first = useFirstChart(tree, rootId, live);
  const chart = useMemo(
    () => (first === LAYING_OUT ? null : chartFor(tree, rootId, first ?? undefined)),
    [first, chartFor, tree, rootId],
  );
  const [drawing, setDrawing] = useState<SVGSVGElement | null>(null);
  const area = useElementSize(drawing);
  const content = chart?.viewBoxRect ?? null;
  const chartView = useChartView(live ? drawing : null, content, area, viewMemory);
  const { view } = chartView;
  const scene = useMemo(
    () => (chart !== null && chart.viewBoxRect !== null ? sceneOf(chart) : null),
    [chart],
  );
  // Zooming and clicks look boxes up in the scene's indexes: built while the writer reads,
  // each in a task of its own, rather than on the first zoom.
  useEffect(() => {
    if (scene === null || !live) return;
    let wanted = true;
    const cancel = afterNextFrame(
      () =>
        void runInSlices(
          whileWanted(scene.prepareIndexes(), () => wanted),
          { turn: 'chart lookups' },
        ),
    );
    return () => {
      wanted = false;
      cancel();
    };
  }, [scene, live]);
  const near = useItemsNear(
    scene,
    // Only a view whose boxes carry their texts can be markup: below that, nothing is looked up.
    view !== null && area !== null && !view.fitted && textsShow(view, window.devicePixelRatio)
      ? windowRect(view, area)
      : null,
  );
  // Where box texts would leave a mark the chart is markup, as it always was; below, or when
  // too many boxes stand near a zoomed view, one painted picture. Until the drawing has been
  // measured, nothing is drawn.
  const measuredDetail =
    view === null || scene === null
      ? null
      : levelOfDetail(view, window.devicePixelRatio, near?.boxes.length ?? scene.boxCount);
  // A retired chart keeps what it drew: dropping or adding elements would be one more big change.
  const [frozenDetail, setFrozenDetail] = useState<FlowDetail | null>(null);
  if (retired !== undefined && frozenDetail === null && measuredDetail !== null) {
    setFrozenDetail(measuredDetail);
  }
  const detail = live ? measuredDetail : (frozenDetail ?? measuredDetail);
  const fitted = view?.fitted ?? true;
  // Only the fitted markup holds every box; it is put on screen in slices.
  const wholeMarkup = detail === 'markup' && fitted;
  const groupCount =
    chart === null || !wholeMarkup ? 0 : Math.max(chart.boxGroups.length, chart.edgeGroups.length);
  const build = useChartBuild(groupCount, true, live);
  const left = useTakeApart(build.built, retired);

  const [cursor, setCursor] = useState<FlowCursor | null>(null);
  const [focused, setFocused] = useState(false);
  // Between a press of the pointer on the drawing and its release.
  const pressed = useRef(false);
  const [announcement, setAnnouncement] = useState('');
  // While zoomed in, a map of the whole chart shows unless the writer hides it.
  const [mapWanted, setMapWanted] = useState(true);
  const hintId = useId();
  const problemIndexes = useProblemIndexes(chart?.layout ?? null, problemNodeIds);
  const onBoxFocus = useCallback((id: string) => setCursor({ id, trail: [] }), []);

  // A current node out of sight is brought into view (a jump, a click, back from a test),
  // once there is a view to move.
  const [shownBefore] = useState(() => viewMemory?.shownNode() ?? currentNodeId);
  const revealed = useRef(shownBefore);
  const { reveal } = chartView;
  const viewShown = view !== null;
  useEffect(() => {
    if (chart === null || !viewShown) return;
    viewMemory?.keepShownNode(currentNodeId);
    if (revealed.current === currentNodeId) return;
    revealed.current = currentNodeId;
    const rect = nodeBoxRect(chart.layout, currentNodeId);
    if (rect !== null) reveal(rect);
  }, [currentNodeId, chart, viewShown, reveal, viewMemory]);

  // Focus that came while the chart was still being made: the cursor starts at the current
  // node as soon as there are boxes to move among.
  if (focused && cursor === null && chart !== null && chart.layout.indexById.has(currentNodeId)) {
    setCursor({ id: currentNodeId, trail: [] });
    setAnnouncement(
      cursorAnnouncement(
        chart.layout,
        currentNodeId,
        speakerLabel(speakerName),
        problemNodeIds?.has(currentNodeId) ?? false,
      ),
    );
  }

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
  const windowed = live && detail === 'markup' && !fitted ? near : null;
  // Too far out for a box to be told apart, the current node carries a ring.
  const overview = live && detail === 'overview';
  const currentBox = chart === null ? null : nodeBoxRect(chart.layout, currentNodeId);
  const cursorShown =
    live && focused && cursor !== null && chart !== null
      ? nodeBoxRect(chart.layout, cursor.id)
      : null;

  const moveTo = (next: FlowCursor, bringIntoView = true) => {
    if (chart === null) return;
    setCursor(next);
    setAnnouncement(
      cursorAnnouncement(chart.layout, next.id, speaker, problemNodeIds?.has(next.id) ?? false),
    );
    const rect = nodeBoxRect(chart.layout, next.id);
    if (rect !== null && bringIntoView) reveal(rect);
  };
  const onKeyDown = (event: KeyboardEvent<SVGSVGElement>) => {
    if (chart === null || area === null) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const onDrawing = event.target === event.currentTarget;
    const key = event.key;
    const move = ARROW_MOVES[key];
    if (key === '+' || key === '=') chartView.zoomBy(KEY_ZOOM_STEP);
    else if (key === '-' || key === '_') chartView.zoomBy(1 / KEY_ZOOM_STEP);
    else if (key === '0') chartView.fit();
    else if (key === 'm' || key === 'M') setMapWanted((wanted) => !wanted);
    else if (key === 'z' || key === 'Z') {
      const rect = nodeBoxRect(chart.layout, currentNodeId);
      if (rect !== null) chartView.readableAround(rect);
    } else if (move !== undefined && event.shiftKey) {
      const [dx, dy] = PAN_DIRECTIONS[move];
      chartView.panBy((dx * area.width) / PAN_SHARE, (dy * area.height) / PAN_SHARE);
    } else if (move !== undefined) {
      const from =
        cursor !== null && chart.layout.indexById.has(cursor.id)
          ? cursor
          : { id: currentNodeId, trail: [] };
      moveTo(moveCursor(chart.layout, from, move));
      // From a box with focus of its own, the keyboard goes on in the chart as a whole.
      if (!onDrawing) drawing?.focus();
    } else if ((key === 'Enter' || key === ' ') && onDrawing && cursor !== null) {
      onNodeClick(cursor.id);
    } else return;
    event.preventDefault();
  };
  const onFocus = (event: FocusEvent<SVGSVGElement>) => {
    if (event.target !== event.currentTarget) return;
    setFocused(true);
    if (chart === null) return;
    if (cursor === null || !chart.layout.indexById.has(cursor.id)) {
      // Focus that a press of the pointer brings leaves the view where it is: the press is
      // the start of a drag or a click, not a wish to see the current node.
      moveTo({ id: currentNodeId, trail: [] }, !pressed.current);
    }
  };
  const onBlur = (event: FocusEvent<SVGSVGElement>) => {
    if (event.target === event.currentTarget) setFocused(false);
  };
  // A double-click anywhere but on a box of the markup zooms in to where the texts read, with
  // the box nearest the pointer (within a few pixels) under it: far out, a pixel spans rows.
  const onDoubleClick = (event: MouseEvent<SVGSVGElement>) => {
    if (event.target instanceof Element && event.target.closest('.flow-node') !== null) return;
    if (view === null || scene === null) return;
    const box = event.currentTarget.getBoundingClientRect();
    const x = event.clientX - box.left;
    const y = event.clientY - box.top;
    const nearest = scene.boxNear(
      view.left + x / view.scale,
      view.top + y / view.scale,
      DOUBLE_CLICK_REACH / view.scale,
    );
    chartView.readableAt(x, y, nearest < 0 ? undefined : centreOf(scene.boxRect(nearest)));
  };
  // In the picture, a click finds its box from the layout's rectangles.
  const onClick = (event: MouseEvent<SVGSVGElement>) => {
    if (!isPainted(detail) || view === null || scene === null || chart === null) return;
    const box = event.currentTarget.getBoundingClientRect();
    const found = scene.boxAt(
      view.left + (event.clientX - box.left) / view.scale,
      view.top + (event.clientY - box.top) / view.scale,
    );
    if (found >= 0) onNodeClick(chart.layout.nodes[found]!.id);
  };

  return (
    <div className="visualizer-wrapper">
      {live && <h3>Dialogue Flow</h3>}
      {live && (headingControls !== undefined || !fitted) && (
        <div className="flow-heading-controls">
          {!fitted && (
            <button
              type="button"
              className="toolbar-button flow-fit"
              onClick={() => {
                chartView.fit();
                drawing?.focus();
              }}
            >
              [ FIT ]
            </button>
          )}
          {!fitted && (
            <button
              type="button"
              className="toolbar-button flow-map-toggle"
              aria-pressed={mapWanted}
              onClick={() => setMapWanted((wanted) => !wanted)}
            >
              [ MAP ]
            </button>
          )}
          {headingControls}
        </div>
      )}
      {live && isPainted(detail) && scene !== null && view !== null && area !== null && (
        <PictureLayer
          scene={scene}
          view={view}
          area={area}
          current={currentIndex ?? -1}
          problems={problemIndexes}
        />
      )}
      <svg
        ref={setDrawing}
        className={fitted ? undefined : 'flow-zoomed'}
        width="100%"
        height="calc(100% - 70px)"
        viewBox={
          view === null || content === null || area === null
            ? chart?.viewBox
            : viewBoxAttribute(view, area, content)
        }
        {...(live && {
          tabIndex: 0,
          role: 'application',
          'aria-label': 'Dialogue Flow',
          'aria-describedby': hintId,
          onKeyDown,
          onFocus,
          onBlur,
          onClick,
          onDoubleClick,
          onPointerDown: (event: PointerEvent<SVGSVGElement>) => {
            pressed.current = true;
            chartView.onPointerDown(event);
          },
          onPointerUpCapture: () => {
            pressed.current = false;
          },
          onPointerMove: chartView.onPointerMove,
          onPointerUp: chartView.onPointerUp,
          onPointerCancel: chartView.onPointerUp,
          onClickCapture: chartView.onClickCapture,
        })}
      >
        {chart?.edgeGroups.slice(0, drawn).map((edges, group) => (
          <FlowEdgeGroup key={group} edges={edges} />
        ))}
        {chart?.boxGroups.slice(0, drawn).map((nodes, group) => (
          <FlowBoxGroup
            key={group}
            nodes={nodes}
            currentId={group === currentGroup ? currentNodeId : null}
            problemIds={problemNodeIds}
            speaker={speaker}
            textShown={group < build.texted}
            onNodeClick={onNodeClick}
            onBoxFocus={onBoxFocus}
          />
        ))}
        {windowed !== null && scene !== null && chart !== null && (
          <WindowedMarkup
            chart={chart}
            scene={scene}
            near={windowed}
            currentId={currentNodeId}
            problemIds={problemNodeIds}
            speaker={speaker}
            onNodeClick={onNodeClick}
            onBoxFocus={onBoxFocus}
          />
        )}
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
        {overview && view !== null && chart !== null && (
          <OverviewMarks
            layout={chart.layout}
            scale={view.scale}
            currentId={currentNodeId}
            problemIds={problemNodeIds}
          />
        )}
        {cursorShown !== null && view !== null && (
          <CursorRing rect={cursorShown} scale={view.scale} />
        )}
      </svg>
      {live &&
        mapWanted &&
        !fitted &&
        scene !== null &&
        view !== null &&
        area !== null &&
        content !== null && (
          <ChartMap
            scene={scene}
            content={content}
            view={view}
            area={area}
            current={currentBox}
            onCentre={chartView.centreOn}
            corner={mapCorner(view, area, currentBox)}
          />
        )}
      {live && (
        <BuildProgress
          share={chart === null ? 0 : build.share}
          done={chart !== null && build.complete}
        />
      )}
      {live && (
        <>
          <p id={hintId} hidden>
            Arrow keys move between the boxes, Enter opens the box, Shift and the arrow keys move
            the view, plus and minus zoom, Z zooms in to read around the current node, 0 shows the
            whole chart, M shows or hides the map while zoomed in.
          </p>
          <div className="flow-announcer" aria-live="polite">
            {announcement}
          </div>
        </>
      )}
    </div>
  );
}

const ARROW_MOVES: Readonly<Record<string, CursorMove>> = {
  ArrowRight: 'right',
  ArrowLeft: 'left',
  ArrowUp: 'up',
  ArrowDown: 'down',
};
/** Which way the drawing moves for Shift and an arrow key: the view goes the arrow's way. */
const PAN_DIRECTIONS: Readonly<Record<CursorMove, readonly [number, number]>> = {
  right: [-1, 0],
  left: [1, 0],
  up: [0, 1],
  down: [0, -1],
};
/** How far from the pointer, in CSS pixels, a double-click looks for the box to zoom in on. */
const DOUBLE_CLICK_REACH = 8;
/** Shift and an arrow key move the view by this share of the area. */
const PAN_SHARE = 8;

const NO_PROBLEMS: ReadonlySet<number> = new Set();

const centreOf = (rect: ViewBoxRect) => ({
  x: rect.left + rect.width / 2,
  y: rect.top + rect.height / 2,
});

/**
 * The boxes of the nodes with problems, for the picture: the same set while they stay the same
 * boxes, so an edit that moves nothing (every keystroke makes a new layout) repaints nothing.
 */
function useProblemIndexes(
  layout: FlowChart['layout'] | null,
  problemNodeIds: ReadonlySet<string> | undefined,
): ReadonlySet<number> {
  const found: number[] = [];
  for (const id of layout === null ? [] : (problemNodeIds ?? [])) {
    const index = layout!.indexById.get(id);
    if (index !== undefined) found.push(index);
  }
  const key = found.sort((a, b) => a - b).join(',');
  return useMemo(() => (key === '' ? NO_PROBLEMS : new Set(key.split(',').map(Number))), [key]);
}

/** A retired chart with nothing drawn: it goes at once. */
function Retired({ retired }: { retired: () => void }) {
  useEffect(retired, [retired]);
  return null;
}
