import { describe, expect, test } from 'vitest';
import { runSteps } from '../../document/index.ts';
import { overviewPixelsInSteps, parseColour, type OverviewColours } from './overview.ts';
import type { FlowScene } from '../model/flowScene.ts';
import type { FlowView } from '../camera/flowViewport.ts';

const COLOURS: OverviewColours = {
  box: [160, 155, 142],
  dense: [255, 200, 87],
  line: [58, 53, 41],
};

/** A scene of boxes (left edge, centre) and curves (start, end) only, as the overview reads it. */
function scene(boxes: readonly [number, number][], curves: readonly number[][] = []): FlowScene {
  return {
    boxes: Float64Array.from(boxes.flat()),
    curves: Float64Array.from(curves.flat()),
    boxCount: boxes.length,
    curveCount: curves.length,
  } as Partial<FlowScene> as FlowScene;
}

/** The pixels of `s` at one device pixel per 100 drawing units from (0, 0), on a 20 x 10 canvas. */
function paint(s: FlowScene, view: Partial<FlowView> = {}, ratio = 1, width = 20, height = 10) {
  const full: FlowView = { left: 0, top: 0, scale: 0.01, fitted: true, ...view };
  const pixels = runSteps(overviewPixelsInSteps(s, full, ratio, width, height, COLOURS));
  const at = (x: number, y: number) => [
    ...pixels.subarray(4 * (y * width + x), 4 * (y * width + x) + 4),
  ];
  const marked: string[] = [];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++)
      if (pixels[4 * (y * width + x) + 3]! > 0) marked.push(`${x},${y}`);
  }
  return { at, marked };
}

describe('the overview', () => {
  test('a lone box far too small to see is 2 x 2 device pixels around its centre, in the box colour', () => {
    // The box spans 400..600 across, its centre at 500 (5 pixels) and 300 down (3 pixels).
    const { at, marked } = paint(scene([[400, 300]]));
    expect(marked).toEqual(['4,2', '5,2', '4,3', '5,3']);
    expect(at(4, 2)).toEqual([...COLOURS.box, 255]);
  });

  test('at a higher pixel ratio the mark is 2 x 2 device pixels still, where the box stands', () => {
    const { marked } = paint(scene([[400, 300]]), { scale: 0.005 }, 2);
    expect(marked).toEqual(['4,2', '5,2', '4,3', '5,3']);
  });

  test('a box large enough to see keeps its own size', () => {
    // 200 x 100 units at 0.05: 10 x 5 pixels.
    const { marked } = paint(scene([[0, 50]]), { scale: 0.05 });
    expect(marked).toHaveLength(50);
  });

  test.each([
    [1, COLOURS.box],
    [16, COLOURS.dense],
    [1000, COLOURS.dense],
  ] as const)('%i boxes in one pixel: the brighter the more', (count, colour) => {
    const boxes = Array.from({ length: count }, () => [400, 300] as [number, number]);
    expect(paint(scene(boxes)).at(4, 2)).toEqual([...colour, 255]);
  });

  test('four boxes in one pixel are between a lone box and the densest', () => {
    const pixel = paint(scene(Array.from({ length: 4 }, () => [400, 300]))).at(4, 2);
    expect(pixel[0]).toBeGreaterThan(COLOURS.box[0]);
    expect(pixel[0]).toBeLessThan(COLOURS.dense[0]);
  });

  test('a curve long enough is a line of single pixels in the curve colour; a short one is left out', () => {
    // From (100, 150) to (1900, 150): a straight run across row 1.
    const long = paint(scene([], [[100, 150, 1900, 150]]));
    expect(long.marked).toEqual(Array.from({ length: 19 }, (_, x) => `${x + 1},1`));
    expect(long.at(10, 1)).toEqual([...COLOURS.line, 255]);
    expect(paint(scene([], [[100, 150, 250, 150]])).marked).toEqual([]);
  });

  test('curves crossing one pixel are drawn faint, boxes lie over them', () => {
    const crossing = paint(
      scene(
        [[1100, 550]],
        [
          [100, 150, 1900, 150],
          [100, 150, 1900, 150],
          [100, 150, 1900, 150],
          [100, 550, 1900, 550],
        ],
      ),
    );
    expect(crossing.at(10, 1)[3]).toBeLessThan(128);
    expect(crossing.at(3, 5)).toEqual([...COLOURS.line, 255]);
    expect(crossing.at(12, 5)).toEqual([...COLOURS.box, 255]);
  });

  test('more curve than the canvas has pixels to show: the first in drawing order are kept, the rest left out', () => {
    const crowd = Array.from({ length: 20 }, () => [100, 150, 1900, 150]);
    const { marked } = paint(scene([], [...crowd, [100, 850, 1900, 850]]));
    expect(marked).toContain('10,1');
    expect(marked.filter((pixel) => pixel.endsWith(',8'))).toEqual([]);
    // Alone, that last curve is drawn.
    expect(paint(scene([], [[100, 850, 1900, 850]])).marked).toContain('10,8');
  });

  test('what lies outside the canvas is left out', () => {
    const { marked } = paint(
      scene(
        [
          [-1000, 300],
          [4000, 300],
        ],
        [[-5000, 100, -3000, 100]],
      ),
    );
    expect(marked).toEqual([]);
  });
});

describe('parseColour', () => {
  test.each([
    ['#a09b8e', [160, 155, 142]],
    ['#fff', [255, 255, 255]],
    ['rgb(1, 2, 3)', [1, 2, 3]],
    ['rgba(10,20,30,0.5)', [10, 20, 30]],
    ['nonsense', [0, 0, 0]],
  ] as const)('%s', (text, rgb) => {
    expect(parseColour(text)).toEqual(rgb);
  });
});
