import { describe, expect, test } from 'vitest';
import type { ViewBoxRect } from '../model/flowGeometry.ts';
import {
  clampView,
  fitView,
  levelOfDetail,
  MARKUP_LIMIT,
  MAX_SCALE,
  panView,
  READABLE_SCALE,
  readableViewAround,
  readableViewAt,
  mapCorner,
  revealRect,
  showsRect,
  viewBoxAttribute,
  visibleRect,
  windowRect,
  zoomView,
  type FlowView,
} from './flowViewport.ts';

// The chart of a root with two responses: 550 x 300 drawing units.
const CONTENT: ViewBoxRect = { left: -25, top: -150, width: 550, height: 300 };
const AREA = { width: 400, height: 400 };

/** Where the area point (x, y) lies in the drawing. */
const drawingPoint = (view: FlowView, x: number, y: number) => [
  view.left + x / view.scale,
  view.top + y / view.scale,
];

describe('the fitted view', () => {
  test('scales the whole chart into the area and centres it along the axis with room to spare', () => {
    const view = fitView(CONTENT, AREA);
    expect(view.fitted).toBe(true);
    expect(view.scale).toBeCloseTo(400 / 550);
    // Width fills the area; the height is centred.
    expect(view.left).toBeCloseTo(-25);
    expect(view.top + 200 / view.scale).toBeCloseTo(0);
    expect(viewBoxAttribute(view, AREA, CONTENT)).toBe('-25 -150 550 300');
  });

  test('an area not yet laid out gives a view of scale 0 that shows nothing', () => {
    const view = fitView(CONTENT, { width: 0, height: 300 });
    expect(view.scale).toBe(0);
    expect(visibleRect(view, { width: 0, height: 300 }).width).toBe(0);
  });
});

describe('zooming', () => {
  test('keeps the drawing point under the pointer in place', () => {
    const fit = fitView(CONTENT, AREA);
    const before = drawingPoint(fit, 120, 250);
    const zoomed = zoomView(fit, CONTENT, AREA, 1.5, 120, 250);
    expect(zoomed.fitted).toBe(false);
    expect(zoomed.scale).toBeCloseTo(fit.scale * 1.5);
    const after = drawingPoint(zoomed, 120, 250);
    expect(after[0]).toBeCloseTo(before[0]!);
    expect(after[1]).toBeCloseTo(before[1]!);
  });

  test('zooming out lands exactly on the fit, never beyond it', () => {
    const fit = fitView(CONTENT, AREA);
    const zoomed = zoomView(fit, CONTENT, AREA, 3, 200, 200);
    expect(zoomView(zoomed, CONTENT, AREA, 1 / 3, 200, 200)).toEqual(fit);
    expect(zoomView(zoomed, CONTENT, AREA, 1 / 10, 10, 10)).toEqual(fit);
  });

  test('stops at the closest scale', () => {
    const fit = fitView(CONTENT, AREA);
    expect(zoomView(fit, CONTENT, AREA, 100, 200, 200).scale).toBe(MAX_SCALE);
  });
});

describe('panning', () => {
  test('moves the drawing with the pointer, until the middle of the area reaches an edge of the chart', () => {
    const zoomed = zoomView(fitView(CONTENT, AREA), CONTENT, AREA, 4, 0, 0);
    const moved = panView(zoomed, CONTENT, AREA, -30, 0);
    expect(moved.left).toBeCloseTo(zoomed.left + 30 / zoomed.scale);
    const far = panView(zoomed, CONTENT, AREA, -100_000, -100_000);
    const shown = visibleRect(far, AREA);
    expect(shown.left + shown.width / 2).toBeCloseTo(CONTENT.left + CONTENT.width);
    expect(shown.top + shown.height / 2).toBeCloseTo(CONTENT.top + CONTENT.height);
  });

  test('does nothing to the fitted view', () => {
    const fit = fitView(CONTENT, AREA);
    expect(panView(fit, CONTENT, AREA, 50, 50)).toBe(fit);
  });

  test('a zoomed view clamped to a chart that shrank below it becomes the fit', () => {
    const zoomed = zoomView(fitView(CONTENT, AREA), CONTENT, AREA, 1.1, 0, 0);
    const small = { left: -25, top: -75, width: 250, height: 150 };
    expect(clampView(zoomed, small, AREA)).toEqual(fitView(small, AREA));
  });
});

describe('bringing a box into view', () => {
  const zoomed: FlowView = { left: 0, top: 0, scale: 1, fitted: false };
  const wide: ViewBoxRect = { left: -25, top: -1000, width: 3000, height: 3000 };
  test.each([
    ['already in view: no move', { left: 100, top: 100, width: 200, height: 100 }, [0, 0]],
    [
      'off to the right: just far enough',
      { left: 900, top: 100, width: 200, height: 100 },
      [725, 0],
    ],
    ['above: just far enough', { left: 100, top: -300, width: 200, height: 100 }, [0, -325]],
  ])('%s', (_name, rect, [left, top]) => {
    const view = revealRect(zoomed, wide, AREA, rect, 25);
    expect([view.left, view.top]).toEqual([left, top]);
    expect(showsRect(view, AREA, rect)).toBe(true);
  });

  test('the fitted view shows everything already', () => {
    const fit = fitView(CONTENT, AREA);
    expect(
      revealRect(fit, CONTENT, AREA, { left: 300, top: 25, width: 200, height: 100 }, 25),
    ).toBe(fit);
  });
});

describe('the stretch kept as elements when zoomed in', () => {
  test('covers the view and half of it again on every side', () => {
    const view: FlowView = { left: 130, top: -70, scale: 1, fitted: false };
    const shown = visibleRect(view, AREA);
    const stretch = windowRect(view, AREA);
    expect(stretch.left).toBeLessThanOrEqual(shown.left - shown.width / 2);
    expect(stretch.top).toBeLessThanOrEqual(shown.top - shown.height / 2);
    expect(stretch.left + stretch.width).toBeGreaterThanOrEqual(shown.left + 1.5 * shown.width);
    expect(stretch.top + stretch.height).toBeGreaterThanOrEqual(shown.top + 1.5 * shown.height);
  });

  test('stays the same over small pans', () => {
    const view: FlowView = { left: 210, top: 10, scale: 1, fitted: false };
    const moved = { ...view, left: 230, top: 40 };
    expect(windowRect(moved, AREA)).toEqual(windowRect(view, AREA));
  });
});

describe('level of detail', () => {
  const at = (scale: number, fitted: boolean): FlowView => ({ left: 0, top: 0, scale, fitted });
  test.each([
    // Largest text 14 units: it leaves a mark from half a device pixel on.
    ['fitted, texts just drawn', at(0.5 / 14, true), 1, 20_000, 'markup'],
    ['fitted, texts too small', at(0.49 / 14, true), 1, 10, 'overview'],
    ['fitted, a screen of twice the pixels draws them', at(0.49 / 14, true), 2, 10, 'markup'],
    ['zoomed, few boxes near', at(0.5, false), 1, MARKUP_LIMIT, 'markup'],
    ['zoomed, too many boxes near', at(0.5, false), 1, MARKUP_LIMIT + 1, 'picture'],
    ['zoomed, texts too small', at(0.01, false), 1, 3, 'overview'],
  ])('%s', (_name, view, ratio, near, detail) => {
    expect(levelOfDetail(view, ratio, near)).toBe(detail);
  });
});

describe('readable in one step', () => {
  // A long row: 30,000 units across, fitted at a scale far below readable.
  const LONG: ViewBoxRect = { left: 0, top: -100, width: 30_000, height: 200 };
  const fit = fitView(LONG, AREA);

  test('around a point: the scale where texts read, the spot under the point kept there', () => {
    const view = readableViewAt(fit, LONG, AREA, 100, 200);
    expect(view.scale).toBe(READABLE_SCALE);
    expect(view.fitted).toBe(false);
    expect(drawingPoint(view, 100, 200)[0]).toBeCloseTo(drawingPoint(fit, 100, 200)[0]!);
  });

  test('around a point, with a spot of the drawing brought under it', () => {
    const view = readableViewAt(fit, LONG, AREA, 100, 200, { x: 12_000, y: 0 });
    expect(drawingPoint(view, 100, 200)).toEqual([12_000, 0]);
  });

  test('around a box: the box in the middle of the area', () => {
    const box = { left: 15_000, top: -50, width: 200, height: 100 };
    const view = readableViewAround(fit, LONG, AREA, box);
    expect(view.scale).toBe(READABLE_SCALE);
    const [x, y] = drawingPoint(view, AREA.width / 2, AREA.height / 2);
    expect(x).toBeCloseTo(15_100);
    expect(y).toBeCloseTo(0);
  });

  test('already as close or closer, the point changes nothing and a box is only brought into view', () => {
    const close: FlowView = { left: 0, top: -100, scale: 1.5, fitted: false };
    expect(readableViewAt(close, LONG, AREA, 10, 10)).toBe(close);
    const far = { left: 5000, top: -50, width: 200, height: 100 };
    const moved = readableViewAround(close, LONG, AREA, far);
    expect(moved.scale).toBe(1.5);
    expect(showsRect(moved, AREA, far)).toBe(true);
  });
});

describe('the map corner', () => {
  // At one pixel a unit from (0, 0), the map takes 8..168 across and 232..392 down.
  const view: FlowView = { left: 0, top: 0, scale: 1, fitted: false };
  test.each([
    ['no current box', null, 'left'],
    [
      'the current box far from the corner',
      { left: 200, top: 20, width: 200, height: 100 },
      'left',
    ],
    ['the current box in the corner', { left: 50, top: 250, width: 200, height: 100 }, 'right'],
    ['the current box below the area', { left: 50, top: 450, width: 200, height: 100 }, 'left'],
  ] as const)('%s: %s', (_name, rect, corner) => {
    expect(mapCorner(view, AREA, rect)).toBe(corner);
  });
});
