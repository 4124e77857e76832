import Flatbush from 'flatbush';
import { runSteps, type Steps } from '../../document/index.ts';
import type { FlowChart } from './flowChart.ts';
import {
  ARROW_BACK,
  ARROW_HALF,
  ARROW_ON,
  boxBounds,
  boxRectAt,
  CURVE_REACH,
  type ViewBoxRect,
} from './flowGeometry.ts';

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
  /** Box `i`'s rectangle in drawing units. */
  boxRect(i: number): ViewBoxRect;
  /** The drawing area the boxes take up. */
  readonly bounds: ViewBoxRect;
  /** Box indexes whose rectangles meet `rect`, in placing order. */
  boxesIn(rect: ViewBoxRect): number[];
  /** Curve indexes whose curve, arrowhead and stroke may meet `rect`, in drawing order. */
  curvesIn(rect: ViewBoxRect): number[];
  /** The box under a drawing point, or -1. */
  boxAt(x: number, y: number): number;
  /** The box whose centre is nearest a drawing point, among those within `reach` of it, or -1. */
  boxNear(x: number, y: number, reach: number): number;
  /** Builds the spatial indexes now rather than on first use (they are built once), a step each. */
  prepareIndexes(): Steps<void>;
}

const scenes = new WeakMap<readonly number[], FlowScene>();

/** The scene of `chart`, shared by every chart of the same shape. */
export function sceneOf(chart: FlowChart): FlowScene {
  return runSteps(sceneOfInSteps(chart));
}

/** sceneOf as steps, so the scene of a large chart can be made ahead over several tasks. */
export function* sceneOfInSteps(chart: FlowChart): Steps<FlowScene> {
  const key = chart.layout.edgeEnds;
  let scene = scenes.get(key);
  if (scene === undefined) {
    scene = yield* buildScene(chart);
    scenes.set(key, scene);
  }
  return scene;
}

function* buildScene(chart: FlowChart): Steps<FlowScene> {
  const nodes = chart.layout.nodes;
  const boxes = new Float64Array(nodes.length * 2);
  for (let i = 0; i < nodes.length; i++) {
    if (i % ITEMS_PER_STEP === ITEMS_PER_STEP - 1) yield;
    const node = nodes[i]!;
    boxes[2 * i] = node.x;
    boxes[2 * i + 1] = node.y;
  }
  const bounds = boxBounds(nodes) ?? { left: 0, top: 0, width: 0, height: 0 };
  const boxRect = (i: number) => boxRectAt(boxes[2 * i]!, boxes[2 * i + 1]!);
  const curveCount = chart.edgeGroups.reduce((sum, group) => sum + group.length, 0);
  const curves = new Float64Array(curveCount * 4);
  let j = 0;
  let sinceStep = 0;
  for (const group of chart.edgeGroups) {
    sinceStep += group.length;
    if (sinceStep >= ITEMS_PER_STEP) {
      sinceStep = 0;
      yield;
    }
    for (const { x1, y1, x2, y2 } of group) {
      curves[4 * j] = x1;
      curves[4 * j + 1] = y1;
      curves[4 * j + 2] = x2;
      curves[4 * j + 3] = y2;
      j++;
    }
  }

  // The indexes are built on first use, or ahead of it in steps: the whole chart, as it first
  // shows, needs neither, and at 50,000 boxes with their curves they cost the page a third of a
  // second.
  const boxIndex = steppedIndex(nodes.length, (index, i) => {
    const box = boxRect(i);
    index.add(box.left, box.top, box.left + box.width, box.top + box.height);
  });
  const curveIndex = steppedIndex(curveCount, (index, j) => {
    const k = 4 * j;
    const [x1, y1, x2, y2] = [curves[k]!, curves[k + 1]!, curves[k + 2]!, curves[k + 3]!];
    // A Bézier curve stays inside the hull of its four points.
    index.add(
      Math.min(x1, x2 - CURVE_REACH, x2 - ARROW_BACK) - HALF_STROKE,
      Math.min(y1, y2 - ARROW_HALF) - HALF_STROKE,
      Math.max(x1 + CURVE_REACH, x2 + ARROW_ON) + HALF_STROKE,
      Math.max(y1, y2 + ARROW_HALF) + HALF_STROKE,
    );
  });

  return {
    boxes,
    curves,
    boxRect,
    boxCount: nodes.length,
    curveCount,
    bounds,
    boxesIn: (rect) => boxIndex.search(rect),
    curvesIn: (rect) => curveIndex.search(rect),
    boxAt: (x, y) => boxIndex.search({ left: x, top: y, width: 0, height: 0 })[0] ?? -1,
    boxNear: (x, y, reach) => {
      let best = -1;
      let bestDistance = Infinity;
      const near = { left: x - reach, top: y - reach, width: 2 * reach, height: 2 * reach };
      for (const i of boxIndex.search(near)) {
        const box = boxRect(i);
        const distance = Math.hypot(box.left + box.width / 2 - x, box.top + box.height / 2 - y);
        if (distance < bestDistance) [best, bestDistance] = [i, distance];
      }
      return best;
    },
    prepareIndexes: function* () {
      yield* boxIndex.inSteps();
      yield* curveIndex.inSteps();
    },
  };
}

/** Items added to an index between two pauses of its build in steps. */
const ITEMS_PER_STEP = 8192;
/**
 * Items in one part of an index: sorting a part is the one step of the build that cannot be
 * cut, and parts of this size sort in a few hundredths of a second.
 */
const ITEMS_PER_PART = 32_768;

/**
 * A spatial index of `count` items, each put into its part by `add` (given the part and the
 * item's number), built once: at once when first searched, or ahead of that over several steps
 * (`inSteps`). It is kept in parts, each of which is sorted in a step of its own.
 */
function steppedIndex(count: number, add: (part: Flatbush, item: number) => void) {
  let built: Flatbush[] | undefined;
  let building: Steps<Flatbush[]> | undefined;
  function* build(): Steps<Flatbush[]> {
    const parts: Flatbush[] = [];
    for (let start = 0; start < count; start += ITEMS_PER_PART) {
      const part = new Flatbush(Math.min(ITEMS_PER_PART, count - start));
      for (let i = start; i < Math.min(count, start + ITEMS_PER_PART); i++) {
        if (i % ITEMS_PER_STEP === ITEMS_PER_STEP - 1) yield;
        add(part, i);
      }
      yield;
      part.finish();
      parts.push(part);
    }
    return parts;
  }
  // A build in steps that is under way goes on from where it is.
  const steps = () => (building ??= build());
  const now = () => (built ??= runSteps(steps()));
  return {
    /** The items whose rectangles meet `rect`, in their own order. */
    search(rect: ViewBoxRect): number[] {
      const found: number[] = [];
      now().forEach((part, p) => {
        const [right, bottom] = [rect.left + rect.width, rect.top + rect.height];
        for (const i of part.search(rect.left, rect.top, right, bottom)) {
          found.push(p * ITEMS_PER_PART + i);
        }
      });
      return found.sort((a, b) => a - b);
    },
    *inSteps(): Steps<void> {
      const made = yield* steps();
      // Searched meanwhile, it was finished (and kept) then.
      built ??= made;
    },
  };
}
