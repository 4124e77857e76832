import { describe, expect, test } from 'vitest';
import { caretAfterChange } from './caretAfterChange.ts';

describe('caret after a whole-text change', () => {
  // Each row: the text before, the text after, and where the caret stands in the latter.
  test.each<[string, string, string, number]>([
    ['typing at the end taken back', 'Hello there', 'Hello', 5],
    ['typing in the middle taken back', 'Hello brave world', 'Hello world', 6],
    ['typing in the middle done again', 'Hello world', 'Hello brave world', 12],
    ['typing at the start taken back', 'Oh, hello', 'hello', 0],
    ['a field emptied', 'abc', '', 0],
    ['an empty field filled', '', 'abc', 3],
    ['a repeated letter added', 'aa', 'aaa', 3],
    ['a replaced word', 'the red door', 'the blue door', 8],
    ['no change', 'same', 'same', 4],
  ])('%s', (_, before, after, caret) => {
    expect(caretAfterChange(before, after)).toBe(caret);
  });
});
