import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type MouseEvent,
  type PointerEvent,
} from 'react';
import type { ViewBoxRect } from '../model/flowGeometry.ts';
import {
  centredView,
  clampView,
  fitView,
  panView,
  readableViewAround,
  readableViewAt,
  revealRect,
  wheelZoomFactor,
  zoomView,
  type AreaSize,
  type FlowView,
} from './flowViewport.ts';

/** A pointer that moves less than this many CSS pixels between press and release clicks. */
const DRAG_THRESHOLD = 4;
/** Wheel deltas in lines and pages, turned into pixels. */
const LINE_PIXELS = 16;

export interface ChartView {
  /** What the chart shows; null until the drawing has been measured or while it is empty. */
  readonly view: FlowView | null;
  /** Zooms by `factor` around an area point, by default the area's centre. */
  zoomBy(factor: number, x?: number, y?: number): void;
  /** Moves the drawing by (`dx`, `dy`) CSS pixels. */
  panBy(dx: number, dy: number): void;
  fit(): void;
  /** Moves a zoomed view to have the drawing point (`x`, `y`) in the middle. */
  centreOn(x: number, y: number): void;
  /**
   * Zooms in one step to where texts read, around an area point: the drawing point `spot` (by
   * default the one under it) comes to lie there.
   */
  readableAt(x: number, y: number, spot?: { readonly x: number; readonly y: number }): void;
  /** Zooms in one step to where texts read, with `rect` (drawing units) in the middle. */
  readableAround(rect: ViewBoxRect): void;
  /** Moves the view as little as it takes to show `rect` (drawing units), if zoomed in. */
  reveal(rect: ViewBoxRect): void;
  readonly onPointerDown: (event: PointerEvent<Element>) => void;
  readonly onPointerMove: (event: PointerEvent<Element>) => void;
  readonly onPointerUp: (event: PointerEvent<Element>) => void;
  /** Swallows the click that ends a drag, so a pan never makes a node current. */
  readonly onClickCapture: (event: MouseEvent<Element>) => void;
}

/**
 * What one document's chart keeps while it is out of the page (Test Mode, the main menu), so
 * that it shows again as the writer left it: their zoom (null for the fit) and the node it
 * last showed as current.
 */
export interface ViewMemory {
  readonly zoom: () => FlowView | null;
  readonly keepZoom: (view: FlowView | null) => void;
  readonly shownNode: () => string | null;
  readonly keepShownNode: (id: string) => void;
}

/** A memory that starts at the fit, with no node shown yet. */
export function createViewMemory(): ViewMemory {
  let zoom: FlowView | null = null;
  let shownNode: string | null = null;
  return {
    zoom: () => zoom,
    keepZoom: (view) => {
      zoom = view;
    },
    shownNode: () => shownNode,
    keepShownNode: (id) => {
      shownNode = id;
    },
  };
}

/**
 * The view of a chart of `content` drawn into `drawing` (an area of `area` CSS pixels): fitted
 * until the writer zooms, zoomed around the pointer by Ctrl + wheel (a touchpad's pinch comes
 * as that too), panned by the wheel and by dragging. A chart starts at the zoom `memory` kept,
 * which is the fit for a new document.
 */
export function useChartView(
  drawing: SVGSVGElement | null,
  content: ViewBoxRect | null,
  area: AreaSize | null,
  memory?: ViewMemory,
): ChartView {
  const [zoomed, setZoomed] = useState<FlowView | null>(() => memory?.zoom() ?? null);
  const view = useMemo(
    () =>
      content === null || area === null
        ? null
        : zoomed === null
          ? fitView(content, area)
          : clampView(zoomed, content, area),
    [zoomed, content, area],
  );
  // Several wheel events can come within one frame: each goes on from the last one's view.
  const latest = useRef({ view, content, area });
  useLayoutEffect(() => {
    latest.current = { view, content, area };
  }, [view, content, area]);

  const change = useCallback(
    (next: (view: FlowView, content: ViewBoxRect, area: AreaSize) => FlowView) => {
      const { view: now, content: shown, area: size } = latest.current;
      if (now === null || shown === null || size === null) return;
      const moved = next(now, shown, size);
      if (moved === now) return;
      latest.current.view = moved;
      setZoomed(moved.fitted ? null : moved);
      memory?.keepZoom(moved.fitted ? null : moved);
    },
    [memory],
  );

  const zoomBy = useCallback(
    (factor: number, x?: number, y?: number) =>
      change((now, shown, size) =>
        zoomView(now, shown, size, factor, x ?? size.width / 2, y ?? size.height / 2),
      ),
    [change],
  );
  const panBy = useCallback(
    (dx: number, dy: number) => change((now, shown, size) => panView(now, shown, size, dx, dy)),
    [change],
  );
  const fit = useCallback(
    () => change((now, shown, size) => (now.fitted ? now : fitView(shown, size))),
    [change],
  );
  const centreOn = useCallback(
    (x: number, y: number) => change((now, shown, size) => centredView(now, shown, size, x, y)),
    [change],
  );
  const readableAt = useCallback(
    (x: number, y: number, spot?: { readonly x: number; readonly y: number }) =>
      change((now, shown, size) => readableViewAt(now, shown, size, x, y, spot)),
    [change],
  );
  const readableAround = useCallback(
    (rect: ViewBoxRect) => change((now, shown, size) => readableViewAround(now, shown, size, rect)),
    [change],
  );
  const reveal = useCallback(
    (rect: ViewBoxRect) =>
      change((now, shown, size) => revealRect(now, shown, size, rect, REVEAL_MARGIN)),
    [change],
  );

  // The wheel is taken over (not passive), so the page neither scrolls nor zooms with it.
  useEffect(() => {
    if (drawing === null) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const unit =
        event.deltaMode === WheelEvent.DOM_DELTA_LINE
          ? LINE_PIXELS
          : event.deltaMode === WheelEvent.DOM_DELTA_PAGE
            ? (latest.current.area?.height ?? 0)
            : 1;
      if (event.ctrlKey) {
        const box = drawing.getBoundingClientRect();
        zoomBy(
          wheelZoomFactor(event.deltaY * unit),
          event.clientX - box.left,
          event.clientY - box.top,
        );
        return;
      }
      // Shift turns a plain wheel sideways where the system does not already.
      const sideways = event.shiftKey && event.deltaX === 0;
      const dx = sideways ? event.deltaY : event.deltaX;
      const dy = sideways ? 0 : event.deltaY;
      panBy(-dx * unit, -dy * unit);
    };
    drawing.addEventListener('wheel', onWheel, { passive: false });
    return () => drawing.removeEventListener('wheel', onWheel);
  }, [drawing, zoomBy, panBy]);

  const drag = useRef<{ id: number; x: number; y: number; moved: boolean } | null>(null);
  const dragEnded = useRef(false);
  const onPointerDown = useCallback((event: PointerEvent<Element>) => {
    if (event.button !== 0) return;
    drag.current = { id: event.pointerId, x: event.clientX, y: event.clientY, moved: false };
    dragEnded.current = false;
  }, []);
  const onPointerMove = useCallback(
    (event: PointerEvent<Element>) => {
      const now = drag.current;
      if (now === null || now.id !== event.pointerId) return;
      const dx = event.clientX - now.x;
      const dy = event.clientY - now.y;
      if (!now.moved) {
        if (Math.hypot(dx, dy) < DRAG_THRESHOLD) return;
        now.moved = true;
        event.currentTarget.setPointerCapture(event.pointerId);
      }
      now.x = event.clientX;
      now.y = event.clientY;
      panBy(dx, dy);
    },
    [panBy],
  );
  const onPointerUp = useCallback((event: PointerEvent<Element>) => {
    const now = drag.current;
    if (now === null || now.id !== event.pointerId) return;
    dragEnded.current = now.moved;
    drag.current = null;
  }, []);
  const onClickCapture = useCallback((event: MouseEvent<Element>) => {
    if (!dragEnded.current) return;
    dragEnded.current = false;
    event.stopPropagation();
  }, []);

  return {
    view,
    zoomBy,
    panBy,
    fit,
    centreOn,
    readableAt,
    readableAround,
    reveal,
    onPointerDown,
    onPointerMove,
    onPointerUp,
    onClickCapture,
  };
}

/** Room kept around a box brought into view, in drawing units. */
const REVEAL_MARGIN = 25;
