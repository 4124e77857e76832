import { describe, expect, test } from 'vitest';
import { buildFlowChart } from '../model/flowChart.ts';
import {
  boxDeviceArea,
  paintCurrentChange,
  paintFlowPicture,
  type PictureColours,
  type PictureContext,
} from './painter.ts';
import { sceneOf } from '../model/flowScene.ts';
import { fakeTree } from '../model/flowTestData.ts';
import { fitView, type FlowView } from '../camera/flowViewport.ts';
import { layoutDialogueFlow } from '../model/layoutDialogueFlow.ts';

const COLOURS: PictureColours = {
  line: '#3a3529',
  accent: '#2bff8b',
  fill: '#1f1d17',
  currentFill: '#243224',
  overviewBox: '#a09b8e',
  overviewDense: '#ffc857',
  problem: '#f44336',
};

interface Paint {
  readonly kind: 'fill' | 'stroke';
  readonly colour: string;
  readonly width: number;
  /** The shapes in the path: each a list of the calls that made it. */
  readonly shapes: readonly string[];
}

/** A context that records each fill and stroke with the path it painted. */
function recordingContext() {
  const paints: Paint[] = [];
  const transforms: number[][] = [];
  const images: { data: Uint8ClampedArray; width: number; height: number }[] = [];
  let shapes: string[] = [];
  const context = {
    fillStyle: '' as string,
    strokeStyle: '' as string,
    lineWidth: 1,
    setTransform: (...args: number[]) => void transforms.push(args),
    clearRect: () => undefined,
    beginPath: () => void (shapes = []),
    moveTo: (x: number, y: number) => void shapes.push(`M ${x} ${y}`),
    lineTo: (x: number, y: number) => void (shapes[shapes.length - 1] += ` L ${x} ${y}`),
    bezierCurveTo: (...p: number[]) => void (shapes[shapes.length - 1] += ` C ${p.join(' ')}`),
    closePath: () => void (shapes[shapes.length - 1] += ' z'),
    rect: (x: number, y: number, w: number, h: number) =>
      void shapes.push(`rect ${x} ${y} ${w} ${h}`),
    roundRect: (x: number, y: number, w: number, h: number, r: number) =>
      void shapes.push(`round ${x} ${y} ${w} ${h} ${String(r)}`),
    createImageData: (width: number, height: number) => ({
      data: new Uint8ClampedArray(width * height * 4),
      width,
      height,
    }),
    putImageData: (image: { data: Uint8ClampedArray; width: number; height: number }) =>
      void images.push(image),
    fill: () =>
      void paints.push({ kind: 'fill', colour: context.fillStyle, width: 0, shapes: [...shapes] }),
    stroke: () =>
      void paints.push({
        kind: 'stroke',
        colour: context.strokeStyle,
        width: context.lineWidth,
        shapes: [...shapes],
      }),
  };
  return { context: context as unknown as PictureContext, paints, transforms, images };
}

// A root with responses to A and B, A linking back to the root and to a missing node.
const tree = fakeTree({ root: ['A', 'B'], A: ['root', 'ghost'], B: [] });
const chart = buildFlowChart(layoutDialogueFlow(tree, 'root'));
const scene = sceneOf(chart);
const AREA = { width: 850, height: 300 };
const index = (id: string) => chart.layout.indexById.get(id)!;

describe('paintFlowPicture', () => {
  test('paints curves with arrowheads, then the boxes, the current one in its accent colours', () => {
    const { context, paints } = recordingContext();
    const fit = fitView(chart.viewBoxRect!, AREA);
    paintFlowPicture(context, scene, fit, AREA, 1, COLOURS, index('A'));
    expect(paints.map((p) => [p.kind, p.colour])).toEqual([
      ['stroke', COLOURS.line],
      ['fill', COLOURS.accent],
      ['fill', COLOURS.fill],
      ['stroke', COLOURS.line],
      ['fill', COLOURS.currentFill],
      ['stroke', COLOURS.accent],
    ]);
    const [curves, arrows, boxes, outlines, current, currentOutline] = paints;
    // Every drawn edge, in walk order, as the markup's path; the edge to the missing node is not drawn.
    expect(curves!.shapes).toEqual([
      'M 200 0 C 250 0 250 -75 300 -75', // root-A
      'M 500 -75 C 550 -75 -50 0 0 0', // A-root, back
      'M 200 0 C 250 0 250 75 300 75', // root-B
    ]);
    expect(curves!.width).toBe(2);
    // Arrowheads point right, the tip 2.4 units past the curve's end.
    expect(arrows!.shapes[0]).toBe('M 290.4 -81 L 302.4 -75 L 290.4 -69 z');
    expect(arrows!.shapes).toHaveLength(3);
    // At this scale the corners are rounded as the markup's are.
    expect(boxes!.shapes).toEqual(['round 0 -50 200 100 4', 'round 300 25 200 100 4']);
    expect(outlines!.shapes).toEqual(boxes!.shapes);
    expect(outlines!.width).toBe(2);
    expect(current!.shapes).toEqual(['round 300 -125 200 100 4']);
    expect(currentOutline!.shapes).toEqual(current!.shapes);
  });

  test('boxes of nodes with problems are outlined in the error colour, the current one too', () => {
    const fit = fitView(chart.viewBoxRect!, AREA);
    const { context, paints } = recordingContext();
    paintFlowPicture(
      context,
      scene,
      fit,
      AREA,
      1,
      COLOURS,
      index('A'),
      new Set([index('B'), index('A')]),
    );
    const outlines = paints.filter((p) => p.kind === 'stroke' && p.shapes[0]?.startsWith('round'));
    expect(outlines.map((p) => [p.colour, p.shapes])).toEqual([
      [COLOURS.line, ['round 0 -50 200 100 4']],
      [COLOURS.problem, ['round 300 25 200 100 4']],
      [COLOURS.problem, ['round 300 -125 200 100 4']],
    ]);
    // A click away from a box with problems gives it back its error outline.
    const patch = recordingContext();
    paintCurrentChange(
      patch.context,
      scene,
      fit,
      1,
      COLOURS,
      index('B'),
      index('root'),
      new Set([index('B')]),
    );
    expect(patch.paints.filter((p) => p.kind === 'stroke').map((p) => p.colour)).toEqual([
      COLOURS.problem,
      COLOURS.accent,
    ]);
  });

  test('a new current node over a finished picture: the old box as any other, the new one in accent', () => {
    const { context, paints } = recordingContext();
    const fit = fitView(chart.viewBoxRect!, AREA);
    paintCurrentChange(context, scene, fit, 1, COLOURS, index('A'), index('B'));
    expect(paints.map((p) => [p.kind, p.colour, p.shapes])).toEqual([
      ['fill', COLOURS.fill, ['round 300 -125 200 100 4']],
      ['stroke', COLOURS.line, ['round 300 -125 200 100 4']],
      ['fill', COLOURS.currentFill, ['round 300 25 200 100 4']],
      ['stroke', COLOURS.accent, ['round 300 25 200 100 4']],
    ]);
  });

  test('maps drawing units to device pixels: the view and the pixel ratio', () => {
    const { context, transforms } = recordingContext();
    const view: FlowView = { left: 100, top: -50, scale: 0.5, fitted: false };
    paintFlowPicture(context, scene, view, AREA, 2, COLOURS, -1);
    expect(transforms.at(-1)).toEqual([1, 0, 0, 1, -100, 50]);
  });

  test('zoomed in, only what is in view is painted', () => {
    const { context, paints } = recordingContext();
    // The view shows the root's box and the start of its curves only.
    const view: FlowView = { left: -10, top: -60, scale: 1, fitted: false };
    paintFlowPicture(context, scene, view, { width: 240, height: 120 }, 1, COLOURS, index('root'));
    const boxes = paints.filter((p) => p.kind === 'fill' && p.colour !== COLOURS.accent);
    expect(boxes.map((p) => p.shapes)).toEqual([['round 0 -50 200 100 4']]);
    // All three curves reach into the view: from the root's right side, and back to its left.
    expect(paints[0]!.shapes).toHaveLength(3);
  });

  test('too far out for a scaled copy, the chart is put in as its overview, the same whichever node is current', () => {
    const far: FlowView = { left: -100, top: -200, scale: 0.01, fitted: true };
    const pictures = [-1, index('A')].map((current) => {
      const { context, paints, images } = recordingContext();
      paintFlowPicture(context, scene, far, { width: 40, height: 10 }, 2, COLOURS, current);
      expect(paints).toEqual([]);
      expect(images.map((image) => [image.width, image.height])).toEqual([[80, 20]]);
      return images[0]!.data;
    });
    expect(pictures[1]).toEqual(pictures[0]);
    // Three boxes' marks in the box colour, at least 2 x 2 device pixels each.
    const boxPixels = [...pictures[0]!].filter((_, i) => i % 4 === 0 && pictures[0]![i] === 0xa0);
    expect(boxPixels.length).toBeGreaterThanOrEqual(12);
  });

  test('a new current node changes nothing in the overview (its ring is drawn over it)', () => {
    const { context, paints } = recordingContext();
    const far: FlowView = { left: -100, top: -200, scale: 0.01, fitted: true };
    paintCurrentChange(context, scene, far, 1, COLOURS, index('A'), index('B'));
    expect(paints).toEqual([]);
  });

  test('corners too small to see are left square', () => {
    const { context, paints } = recordingContext();
    paintFlowPicture(
      context,
      scene,
      { left: 0, top: 0, scale: 0.05, fitted: true },
      AREA,
      1,
      COLOURS,
      -1,
    );
    expect(paints.find((p) => p.colour === COLOURS.fill)!.shapes[0]).toBe('rect 0 -50 200 100');
  });
});

describe('boxDeviceArea', () => {
  // Box A spans 300..500 across and -125..-25 down; its outline reaches 1 unit further.
  test.each([
    [
      'at one unit a pixel',
      { left: 0, top: -200, scale: 1, fitted: false },
      1,
      [298, 73, 204, 104],
    ],
    [
      'on a screen of pixel ratio 2',
      { left: 0, top: -200, scale: 1, fitted: false },
      2,
      [597, 147, 406, 206],
    ],
    [
      'small: a pixel beyond the outline on each side',
      { left: 0, top: -200, scale: 0.01, fitted: true },
      1,
      [1, 0, 6, 3],
    ],
    ['cut to the canvas', { left: 400, top: -100, scale: 1, fitted: false }, 1, [0, 0, 102, 77]],
  ] as const)('%s', (_name, view, ratio, [x, y, width, height]) => {
    expect(boxDeviceArea(scene, view, ratio, index('A'), 2000, 2000)).toEqual({
      x,
      y,
      width,
      height,
    });
  });

  test('none when the box lies off the canvas', () => {
    const view: FlowView = { left: 1000, top: 0, scale: 1, fitted: false };
    expect(boxDeviceArea(scene, view, 1, index('A'), 800, 600)).toBeNull();
  });
});

describe('the scene', () => {
  test('finds the box under a point, and none between boxes', () => {
    expect(scene.boxAt(350, -100)).toBe(index('A'));
    expect(scene.boxAt(199, 49)).toBe(index('root'));
    expect(scene.boxAt(250, 0)).toBe(-1);
  });

  test('finds the box nearest a point within a reach, and none beyond it', () => {
    // Between the root (centre 100, 0) and A (centre 400, -75), nearer A.
    expect(scene.boxNear(300, -60, 200)).toBe(index('A'));
    expect(scene.boxNear(150, 0, 200)).toBe(index('root'));
    expect(scene.boxNear(2000, 0, 100)).toBe(-1);
  });

  test('builds its indexes ahead in steps, and answers at once when asked for one meanwhile', () => {
    const links: Record<string, string[]> = { root: [] };
    for (let i = 0; i < 20_000; i++) {
      links.root!.push(`n${i}`);
      links[`n${i}`] = [];
    }
    const wide = sceneOf(buildFlowChart(layoutDialogueFlow(fakeTree(links), 'root')));
    const steps = wide.prepareIndexes();
    let pauses = 0;
    for (let i = 0; i < 3; i++) pauses += steps.next().done === true ? 0 : 1;
    expect(pauses).toBe(3);
    // Asked for in the middle of the build: the box index is finished there and then.
    expect(wide.boxAt(310, 75)).toBeGreaterThan(0);
    while (steps.next().done !== true) pauses++;
    expect(pauses).toBeGreaterThan(3);
    expect(wide.boxAt(310, 75)).toBe(
      wide.boxesIn({ left: 305, top: 70, width: 10, height: 10 })[0],
    );
    expect(wide.curvesIn({ left: 0, top: -5, width: 210, height: 10 }).length).toBeGreaterThan(0);
  });

  test('is shared by every chart of the same shape', () => {
    const edited = fakeTree({ root: ['A', 'B'], A: ['root', 'ghost'], B: [] });
    const again = buildFlowChart(layoutDialogueFlow(edited, 'root', chart.layout), chart);
    expect(sceneOf(again)).toBe(scene);
  });
});
