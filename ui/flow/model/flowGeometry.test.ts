import { describe, expect, test } from 'vitest';
import { boxTextDrawn, edgePath, fittedScale, linePreview, speakerLabel } from './flowGeometry.ts';

describe('edgePath', () => {
  test.each([
    [[200, 0, 300, -75], 'M 200 0 C 250 0, 250 -75, 300 -75'],
    // A root-to-grandchild edge spans two columns.
    [[200, 0, 600, 0], 'M 200 0 C 250 0, 550 0, 600 0'],
    // A link back or to itself curves from the right side to a left side further left.
    [[200, 0, 0, 0], 'M 200 0 C 250 0, -50 0, 0 0'],
    [[500, 75, 0, -150], 'M 500 75 C 550 75, -50 -150, 0 -150'],
  ])('%j gives %s', ([x1, y1, x2, y2], d) => {
    expect(edgePath(x1!, y1!, x2!, y2!)).toBe(d);
  });
});

describe('linePreview', () => {
  const fifty = 'x'.repeat(50);
  test.each([
    ['a short line', 'Halt.', 'Halt.'],
    ['exactly 50 code units', fifty, fifty],
    ['51 code units', `${fifty}y`, `${fifty}...`],
    ['an empty line', '', ''],
    // The cut would fall inside the pair of a character outside the BMP: it is dropped.
    ['a split surrogate pair', `${'x'.repeat(49)}😀tail`, `${'x'.repeat(49)}...`],
    ['a whole pair before the cut', `${'x'.repeat(48)}😀tail`, `${'x'.repeat(48)}😀...`],
  ])('%s', (_name, line, preview) => {
    expect(linePreview(line)).toBe(preview);
  });
});

describe('speakerLabel', () => {
  test.each([
    ['Narrator', 'Narrator'],
    ['', '???'],
    [undefined, '???'],
  ])('%j shows as %s', (name, label) => {
    expect(speakerLabel(name)).toBe(label);
  });
});

describe('fittedScale', () => {
  const view = { left: -25, top: -75, width: 250, height: 150 };
  test.each([
    ['a wide area: the height decides', 1000, 300, 2],
    ['a tall area: the width decides', 500, 1000, 2],
    ['an exact fit', 250, 150, 1],
    ['a smaller area', 25, 150, 0.1],
    ['an area of no width', 0, 300, 0],
    ['an area of no height', 400, 0, 0],
  ])('%s', (_name, width, height, scale) => {
    expect(fittedScale(view, width, height)).toBeCloseTo(scale, 12);
  });
});

describe('boxTextDrawn', () => {
  // The largest box text is 14 drawing units; below half a device pixel it leaves no mark.
  test.each([
    [1, true],
    [0.5 / 14, true],
    [0.5 / 14 - 1e-9, false],
    [0.001, false],
    [0, false],
  ])('at %f device pixels per unit: %s', (scale, drawn) => {
    expect(boxTextDrawn(scale)).toBe(drawn);
  });
});
