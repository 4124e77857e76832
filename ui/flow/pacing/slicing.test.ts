import { describe, expect, test } from 'vitest';
import {
  advanceBuild,
  buildComplete,
  buildShare,
  nextStep,
  NOTHING_BUILT,
  SLICE_TARGET_MS,
  sliceStep,
  TAKE_APART_TARGET_MS,
  type ChartBuild,
} from './slicing.ts';

/** Every state a build passes through until it is complete. */
function run(groupCount: number, textShown: boolean, step: number, from = NOTHING_BUILT) {
  const states: ChartBuild[] = [];
  let build = from;
  while (!buildComplete(build, groupCount, textShown)) {
    build = advanceBuild(build, groupCount, textShown, step);
    states.push(build);
    if (states.length > 1000) throw new Error('the build never completes');
  }
  return states;
}

describe('advanceBuild', () => {
  test('without texts, groups come a step at a time up to the last', () => {
    expect(run(7, false, 3)).toEqual([
      { built: 3, texted: 0 },
      { built: 6, texted: 0 },
      { built: 7, texted: 0 },
    ]);
  });

  test('with texts shown from the start, each slice brings its groups with their texts', () => {
    expect(run(5, true, 2)).toEqual([
      { built: 2, texted: 2 },
      { built: 4, texted: 4 },
      { built: 5, texted: 5 },
    ]);
  });

  test('texts that come back catch up with the drawn groups before more are drawn', () => {
    expect(run(6, true, 2, { built: 3, texted: 0 })).toEqual([
      { built: 3, texted: 2 },
      { built: 3, texted: 3 },
      { built: 5, texted: 5 },
      { built: 6, texted: 6 },
    ]);
  });

  test('a chart that lost groups meanwhile is not drawn past its end', () => {
    expect(advanceBuild({ built: 9, texted: 9 }, 4, true, 2)).toEqual({ built: 4, texted: 4 });
    expect(advanceBuild({ built: 9, texted: 9 }, 4, false, 2)).toEqual({ built: 4, texted: 0 });
  });
});

describe('buildComplete and buildShare', () => {
  test.each<[string, ChartBuild, number, boolean, boolean, number]>([
    ['nothing drawn', NOTHING_BUILT, 4, false, false, 0],
    ['half the groups', { built: 2, texted: 0 }, 4, false, false, 0.5],
    ['all groups, no texts needed', { built: 4, texted: 0 }, 4, false, true, 1],
    ['all groups, texts still missing', { built: 4, texted: 0 }, 4, true, false, 0.5],
    ['all groups, half the texts', { built: 4, texted: 2 }, 4, true, false, 0.75],
    ['all groups and texts', { built: 4, texted: 4 }, 4, true, true, 1],
    ['an empty chart', NOTHING_BUILT, 0, true, true, 1],
  ])('%s', (_name, build, groupCount, textShown, complete, share) => {
    expect(buildComplete(build, groupCount, textShown)).toBe(complete);
    expect(buildShare(build, groupCount, textShown)).toBe(share);
  });
});

describe('nextStep', () => {
  test.each([
    ['a slice that took the target keeps its size', 8, SLICE_TARGET_MS, 8],
    ['a quick slice doubles at most', 8, 1, 16],
    ['a slow slice halves at most', 8, SLICE_TARGET_MS * 10, 4],
    ['in between, the size that fits the target', 8, SLICE_TARGET_MS * 1.6, 5],
    ['never below one group', 1, SLICE_TARGET_MS * 10, 1],
    ['never above the cap', 64, 1, 64],
    ['no measured time counts as quick', 3, 0, 6],
  ])('%s', (_name, step, elapsed, next) => {
    expect(nextStep(step, elapsed)).toBe(next);
  });

  test.each([
    ['a slice that took its own target keeps its size', 8, TAKE_APART_TARGET_MS, 8],
    ['one that took the default target halves', 8, SLICE_TARGET_MS, 4],
    ['one that took half its target doubles', 8, TAKE_APART_TARGET_MS / 2, 16],
  ])('aimed at another target: %s', (_name, step, elapsed, next) => {
    expect(nextStep(step, elapsed, TAKE_APART_TARGET_MS)).toBe(next);
  });
});

describe('sliceStep', () => {
  test.each([
    ['a small chart goes by the time a slice took', 8, SLICE_TARGET_MS * 10, 16, 4],
    [
      'a large chart on a slow machine still needs no more than 32 slices',
      8,
      SLICE_TARGET_MS * 10,
      800,
      25,
    ],
    ['a quick machine may take larger slices still', 32, 1, 160, 64],
  ])('%s', (_name, step, elapsed, groupCount, next) => {
    expect(sliceStep(step, elapsed, groupCount)).toBe(next);
  });
});
