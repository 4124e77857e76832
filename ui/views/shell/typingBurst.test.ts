import { describe, expect, test } from 'vitest';
import {
  BURST_GAP_MS,
  LONGEST_WAIT_MS,
  heldClickWait,
  pressWaitsForTyping,
} from './typingBurst.ts';

describe('a press while typing', () => {
  test.each([
    ['a key 5 ms before, from the line to a button', 5, true, false, true],
    ['a key just inside the gap', BURST_GAP_MS - 1, true, false, true],
    ['typing has stopped', BURST_GAP_MS, true, false, false],
    ['the keyboard is on a button', 5, false, false, false],
    ['a press in the field typed into', 5, true, true, false],
  ])('%s: waits %s', (_name, sinceKey, typingInField, onThatField, waits) => {
    expect(
      pressWaitsForTyping({ now: 1000, lastKeyAt: 1000 - sinceKey, typingInField, onThatField }),
    ).toBe(waits);
  });
});

describe('how long a held click waits', () => {
  test.each([
    ['until the gap after the last key is over', 1000, 990, 995, BURST_GAP_MS - 10],
    ['not at all once typing is quiet', 1000, 1000 - BURST_GAP_MS, 990, 0],
    ['never past the longest wait', 2000, 1999, 2000 - LONGEST_WAIT_MS + 30, 30],
    ['and let through at once after it', 3000, 2999, 3000 - LONGEST_WAIT_MS - 1, 0],
  ])('%s', (_name, now, lastKeyAt, heldAt, wait) => {
    expect(heldClickWait(now, lastKeyAt, heldAt)).toBe(wait);
  });
});
