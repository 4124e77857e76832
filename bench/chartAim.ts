// Aiming clicks at the boxes of the flow chart for the typing benches, whether the chart is drawn
// as markup (a box is an element) or painted as one picture (no element per box: the box is found
// from the layout and placed on the screen through the drawing's own mapping).
import type { DialogueFile } from '../ui/document/index.ts';
import { BOX_WIDTH, layoutDialogueFlow } from '../ui/flow/model/layoutDialogueFlow.ts';

/** Runs a script body (with `return`) in the page; presses "+" on the focused chart. */
export interface ChartDriver {
  run<T>(body: string): Promise<T>;
  pressPlus(): Promise<void>;
}

/** The middle of every box in drawing units and its node's number of responses, by node id. */
export type BoxCentres = ReadonlyMap<
  string,
  { readonly x: number; readonly y: number; readonly responses: number }
>;

export function boxCentres(file: DialogueFile): BoxCentres {
  const layout = layoutDialogueFlow(file.tree, file.rootId);
  return new Map(
    layout.nodes.map((node) => [
      node.id,
      {
        x: node.x + BOX_WIDTH / 2,
        y: node.y,
        responses: file.tree.get(node.id)?.options.length ?? 0,
      },
    ]),
  );
}

const DRAWING = "document.querySelector('.visualizer-wrapper svg')";

/** True while the chart shows boxes as elements. */
export const MARKUP_SHOWN = "return document.querySelector('g.flow-node') !== null;";

/** True once the chart is complete (every group drawn, or the picture in place). */
export const CHART_DONE = "!!document.querySelector('.flow-progress-done')";

/**
 * Where on the screen to click node `id`'s box: the middle of its rectangle where it is an
 * element, else the middle of its place in the layout (`centres`) through the drawing's mapping.
 */
export async function aimAtBox(
  driver: ChartDriver,
  centres: BoxCentres,
  id: string,
): Promise<[number, number]> {
  const drawn = await driver.run<[number, number] | null>(
    `const rect = document.querySelector(${JSON.stringify(`g.flow-node[aria-label$="ID: ${id}"] rect`)});
     if (rect === null) return null;
     const r = rect.getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
  );
  if (drawn !== null) return drawn;
  const centre = centres.get(id);
  if (centre === undefined) throw new Error(`box ${id} is neither drawn nor in the layout`);
  return driver.run<[number, number]>(
    `const p = new DOMPoint(${centre.x}, ${centre.y}).matrixTransform(${DRAWING}.getScreenCTM());
     return [Math.round(p.x), Math.round(p.y)];`,
  );
}

/** A painted box narrower than this many CSS pixels is too small to aim at. */
const AIMABLE_WIDTH = 8;

/**
 * Two boxes to click in turn. On markup, `wanted`. On the painted chart the writer zooms in
 * first: the chart is zoomed (by "+", around its middle) until a box is some 8 pixels wide,
 * and the two boxes nearest the middle of the view are taken, of nodes with at most one response
 * (a node with many makes the editor's own work, not the chart's, the bulk of the click).
 */
export async function clickTargets(
  driver: ChartDriver,
  centres: BoxCentres,
  wanted: readonly [string, string],
): Promise<[string, string]> {
  if (await driver.run<boolean>(MARKUP_SHOWN)) return [...wanted];
  await driver.run(`${DRAWING}.focus();`);
  for (let i = 0; i < 40; i++) {
    const width = await driver.run<number>(`return ${DRAWING}.getScreenCTM().a * ${BOX_WIDTH};`);
    if (width >= AIMABLE_WIDTH) break;
    await driver.pressPlus();
    await new Promise((done) => setTimeout(done, 100));
  }
  const [left, top, right, bottom] = await driver.run<[number, number, number, number]>(
    `const svg = ${DRAWING};
     const r = svg.getBoundingClientRect(); const m = svg.getScreenCTM().inverse();
     const a = new DOMPoint(r.left, r.top).matrixTransform(m);
     const b = new DOMPoint(r.right, r.bottom).matrixTransform(m);
     return [a.x, a.y, b.x, b.y];`,
  );
  const [midX, midY] = [(left + right) / 2, (top + bottom) / 2];
  const near = [...centres]
    .filter(
      ([, { x, y, responses }]) => responses <= 1 && x > left && x < right && y > top && y < bottom,
    )
    .sort(
      ([, a], [, b]) => Math.hypot(a.x - midX, a.y - midY) - Math.hypot(b.x - midX, b.y - midY),
    );
  if (near.length < 2) throw new Error('fewer than two boxes in view to click');
  return [near[0]![0], near[1]![0]];
}
