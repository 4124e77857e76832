import { expect, test } from 'vitest';
import { parseIntCheck } from './intcheck.ts';

test.each([
  ['12', 12],
  ['-3', -3],
  ['2.5', 2],
  ['007', 7],
  ['0', 0],
  ['-0', 0],
  ['12abc', 12],
  ['', null],
  ['-', null],
  ['abc', null],
  [' 5', null],
  ['+5', null],
  ['e5', null],
  ['٣', null],
  ['99999999999999999999', Number.MAX_SAFE_INTEGER],
  ['-99999999999999999999', -Number.MAX_SAFE_INTEGER],
])('%j reads as %s', (text, value) => {
  expect(parseIntCheck(text)).toBe(value);
});
