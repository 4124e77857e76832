import { useLayoutEffect, useMemo, useRef, useState, type PointerEvent } from 'react';
import { runSteps } from '../../document/index.ts';
import type { ViewBoxRect } from '../model/flowGeometry.ts';
import { overviewPixelsInSteps, parseColour, type OverviewColours } from './overview.ts';
import type { FlowScene } from '../model/flowScene.ts';
import {
  fitView,
  MAP_INSET,
  MAP_SHARE,
  visibleRect,
  type AreaSize,
  type FlowView,
} from '../camera/flowViewport.ts';

interface Props {
  scene: FlowScene;
  /** The whole chart's drawing area (the fitted view box). */
  content: ViewBoxRect;
  /** What the chart shows, and the area it shows it in. */
  view: FlowView;
  area: AreaSize;
  /** The current node's box, or null. */
  current: ViewBoxRect | null;
  /** Brings the drawing point (`x`, `y`) to the middle of the chart's area. */
  onCentre: (x: number, y: number) => void;
  /** The bottom corner it stands in. */
  corner: 'left' | 'right';
}

/**
 * A small map of the whole chart in the corner of a zoomed chart: its shape as the overview
 * shows it, the part in view as a rectangle and the current node's mark. A press centres the
 * view there and dragging goes on moving it. Taken by the pointer only: the chart itself is the
 * keyboard's one stop, and its keys move the view as the map would.
 */
export function ChartMap({ scene, content, view, area, current, onCentre, corner }: Props) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [colours] = useState(mapColours);
  const width = Math.max(1, Math.round(area.width * MAP_SHARE));
  const height = Math.max(1, Math.round(area.height * MAP_SHARE));
  const mapView = useMemo(() => fitView(content, { width, height }), [content, width, height]);
  const ratio = window.devicePixelRatio || 1;
  useLayoutEffect(() => {
    const element = canvas.current;
    const context = element?.getContext('2d');
    if (!element || !context) return;
    const w = Math.round(width * ratio);
    const h = Math.round(height * ratio);
    element.width = w;
    element.height = h;
    const pixels = runSteps(overviewPixelsInSteps(scene, mapView, ratio, w, h, colours));
    const image = context.createImageData(w, h);
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
  }, [scene, mapView, width, height, ratio, colours]);

  const toMap = (x: number, y: number) => ({
    x: (x - mapView.left) * mapView.scale,
    y: (y - mapView.top) * mapView.scale,
  });
  const shown = visibleRect(view, area);
  const from = toMap(shown.left, shown.top);
  const to = toMap(shown.left + shown.width, shown.top + shown.height);
  const mark =
    current === null
      ? null
      : toMap(current.left + current.width / 2, current.top + current.height / 2);

  // Pressed in the rectangle, the view keeps its place under the pointer as it drags; elsewhere,
  // the view is centred under the pointer first.
  const dragging = useRef<{ id: number; dx: number; dy: number } | null>(null);
  const pointAt = (event: PointerEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    return {
      x: mapView.left + (event.clientX - box.left) / mapView.scale,
      y: mapView.top + (event.clientY - box.top) / mapView.scale,
    };
  };
  return (
    <div
      className="flow-map"
      role="img"
      aria-label="Chart map"
      style={{ width, height, bottom: MAP_INSET, [corner]: MAP_INSET }}
      onPointerDown={(event) => {
        if (event.button !== 0 || mapView.scale === 0) return;
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
        const point = pointAt(event);
        const inside =
          point.x >= shown.left &&
          point.x <= shown.left + shown.width &&
          point.y >= shown.top &&
          point.y <= shown.top + shown.height;
        const [cx, cy] = [shown.left + shown.width / 2, shown.top + shown.height / 2];
        dragging.current = {
          id: event.pointerId,
          dx: inside ? point.x - cx : 0,
          dy: inside ? point.y - cy : 0,
        };
        if (!inside) onCentre(point.x, point.y);
      }}
      onPointerMove={(event) => {
        const drag = dragging.current;
        if (drag === null || drag.id !== event.pointerId) return;
        const point = pointAt(event);
        onCentre(point.x - drag.dx, point.y - drag.dy);
      }}
      onPointerUp={() => (dragging.current = null)}
      onPointerCancel={() => (dragging.current = null)}
    >
      <canvas ref={canvas} style={{ width, height }} aria-hidden="true" />
      <div
        className="flow-map-view"
        style={{ left: from.x, top: from.y, width: to.x - from.x, height: to.y - from.y }}
      />
      {mark !== null && <div className="flow-map-current" style={{ left: mark.x, top: mark.y }} />}
    </div>
  );
}

function mapColours(): OverviewColours {
  const style = getComputedStyle(document.documentElement);
  const read = (name: string) => parseColour(style.getPropertyValue(name));
  return {
    box: read('--text-color-secondary'),
    dense: read('--text-color-primary'),
    line: read('--border-color'),
  };
}
