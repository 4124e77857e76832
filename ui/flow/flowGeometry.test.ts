import { describe, expect, test } from 'vitest';
import { edgePath, linePreview, speakerLabel } from './flowGeometry.ts';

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
