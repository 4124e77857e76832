import { expect, test } from 'vitest';
import { formatClock } from './clock.ts';

test.each<[number, number, number, string]>([
  [9, 5, 3, '09:05:03'],
  [0, 0, 0, '00:00:00'],
  [23, 59, 59, '23:59:59'],
  [12, 30, 7, '12:30:07'],
])('%i h %i min %i s reads %s in local time', (hours, minutes, seconds, expected) => {
  expect(formatClock(new Date(2077, 9, 23, hours, minutes, seconds))).toBe(expected);
});
