import Flatbush from 'flatbush';
import type { Steps } from '../document/index.ts';
import type { FlowChart } from './flowChart.ts';
import { ARROW_BACK, ARROW_HALF, ARROW_ON, CURVE_REACH, type ViewBoxRect } from './flowGeometry.ts';
import { BOX_HEIGHT, BOX_WIDTH } from './layoutDialogueFlow.ts';

/** Half the stroke width: strokes stand out this far beyond their geometry. */
const HALF_STROKE = 1;

/**
 * The chart's geometry as flat numbers, with spatial indexes over its boxes and curves,
 * for painting what is in view, windowing and finding the box under a point. Depends only
 * on where things stand, so an edit that changes no link keeps the scene.
 */
export interface FlowScene {
  /** Box `i` (the layout's node `i`) has its left edge at `boxes[2i]`, its centre at `boxes[2i+1]`. */
  readonly boxes: Float64Array;
  /** Drawn curve `j` runs from (`curves[4j]`, `curves[4j+1]`) to (`curves[4j+2]`, `curves[4j+3]`). */
  readonly curves: Float64Array;
  readonly boxCount: number;
  readonly curveCount: number;
  /** The drawing area the boxes take up. */
  readonly bounds: ViewBoxRect;
  /** Box indexes whose rectangles meet `rect`, in placing order. */
  boxesIn(rect: ViewBoxRect): number[];
  /** Curve indexes whose curve, arrowhead and stroke may meet `rect`, in drawing order. */
  curvesIn(rect: ViewBoxRect): number[];
  /** The box under a drawing point, or -1. */
  boxAt(x: number, y: number): number;
  /** Builds the spatial indexes now rather than on first use (they are built once), a step each. */
  prepareIndexes(): Steps<void>;
}

const scenes = new WeakMap<readonly number[], FlowScene>();

/** The scene of `chart`, shared by every chart of the same shape. */
export function sceneOf(chart: FlowChart): FlowScene {
  const key = chart.layout.edgeEnds;
  let scene = scenes.get(key);
  if (scene === undefined) {
    scene = buildScene(chart);
    scenes.set(key, scene);
  }
  return scene;
}

function buildScene(chart: FlowChart): FlowScene {
  const nodes = chart.layout.nodes;
  const boxes = new Float64Array(nodes.length * 2);
  let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
  nodes.forEach((node, i) => {
    boxes[2 * i] = node.x;
    boxes[2 * i + 1] = node.y;
    left = Math.min(left, node.x);
    right = Math.max(right, node.x + BOX_WIDTH);
    top = Math.min(top, node.y - BOX_HEIGHT / 2);
    bottom = Math.max(bottom, node.y + BOX_HEIGHT / 2);
  });
  const bounds =
    nodes.length === 0
      ? { left: 0, top: 0, width: 0, height: 0 }
      : { left, top, width: right - left, height: bottom - top };
  const curveCount = chart.edgeGroups.reduce((sum, group) => sum + group.length, 0);
  const curves = new Float64Array(curveCount * 4);
  let j = 0;
  for (const group of chart.edgeGroups) {
    for (const { x1, y1, x2, y2 } of group) {
      curves[4 * j] = x1;
      curves[4 * j + 1] = y1;
      curves[4 * j + 2] = x2;
      curves[4 * j + 3] = y2;
      j++;
    }
  }

  // The indexes are built on first use: the whole chart, as it first shows, needs neither,
  // and at 20,000 boxes they cost the page a tenth of a second.
  const boxIndex = lazily(() => {
    if (nodes.length === 0) return null;
    const index = new Flatbush(nodes.length);
    for (let i = 0; i < nodes.length; i++) {
      const top = boxes[2 * i + 1]! - BOX_HEIGHT / 2;
      index.add(boxes[2 * i]!, top, boxes[2 * i]! + BOX_WIDTH, top + BOX_HEIGHT);
    }
    index.finish();
    return index;
  });
  const curveIndex = lazily(() => {
    if (curveCount === 0) return null;
    const index = new Flatbush(curveCount);
    for (let k = 0; k < 4 * curveCount; k += 4) {
      const [x1, y1, x2, y2] = [curves[k]!, curves[k + 1]!, curves[k + 2]!, curves[k + 3]!];
      // A Bézier curve stays inside the hull of its four points.
      index.add(
        Math.min(x1, x2 - CURVE_REACH, x2 - ARROW_BACK) - HALF_STROKE,
        Math.min(y1, y2 - ARROW_HALF) - HALF_STROKE,
        Math.max(x1 + CURVE_REACH, x2 + ARROW_ON) + HALF_STROKE,
        Math.max(y1, y2 + ARROW_HALF) + HALF_STROKE,
      );
    }
    index.finish();
    return index;
  });

  const search = (index: Flatbush | null, rect: ViewBoxRect) =>
    index === null
      ? []
      : index
          .search(rect.left, rect.top, rect.left + rect.width, rect.top + rect.height)
          .sort((a, b) => a - b);
  return {
    boxes,
    curves,
    boxCount: nodes.length,
    curveCount,
    bounds,
    boxesIn: (rect) => search(boxIndex(), rect),
    curvesIn: (rect) => search(curveIndex(), rect),
    boxAt: (x, y) => boxIndex()?.search(x, y, x, y)[0] ?? -1,
    prepareIndexes: function* () {
      boxIndex();
      yield;
      curveIndex();
    },
  };
}

function lazily<T>(make: () => T): () => T {
  let made: { value: T } | undefined;
  return () => (made ??= { value: make() }).value;
}
