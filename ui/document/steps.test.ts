import { describe, expect, it } from 'vitest';
import { holdTurns, runInSlices, type Steps, type WorkKind } from './steps.ts';

/** Work of `slices` slices, each one step of about `stepMs` noted in `log` as `name`. */
function* noted(name: string, slices: number, log: string[], stepMs = 2): Steps<string> {
  for (let i = 0; i < slices; i++) {
    const until = performance.now() + stepMs;
    while (performance.now() < until) {
      // busy: a step of real work
    }
    log.push(name);
    yield;
  }
  return name;
}

const inTurns = (name: string, turn: WorkKind, slices: number, log: string[]) =>
  runInSlices(noted(name, slices, log), { turn, sliceMs: 1 });

describe('work taking turns', () => {
  it('gives every turn to the first kind in the order while it waits', async () => {
    const log: string[] = [];
    // Asked for in the opposite order of WORK_ORDER.
    const done = Promise.all([
      inTurns('lookups', 'chart lookups', 3, log),
      inTurns('figures', 'figures', 3, log),
      inTurns('chart', 'chart', 3, log),
    ]);
    expect(log).toEqual([]);
    expect(await done).toEqual(['lookups', 'figures', 'chart']);
    expect(log).toEqual([
      ...['chart', 'chart', 'chart'],
      ...['figures', 'figures', 'figures'],
      ...['lookups', 'lookups', 'lookups'],
    ]);
  });

  it('runs one slice a task, so other tasks come between two slices', async () => {
    const log: string[] = [];
    const work = inTurns('problems', 'problems', 4, log);
    const between = new Promise<void>((resume) =>
      setTimeout(() => {
        log.push('a task of the page');
        resume();
      }, 0),
    );
    await Promise.all([work, between]);
    expect(log.indexOf('a task of the page')).toBeGreaterThan(0);
    expect(log.indexOf('a task of the page')).toBeLessThan(4);
  });

  it('lets work that comes later go ahead of work of a later kind already under way', async () => {
    const log: string[] = [];
    const figures = inTurns('figures', 'figures', 6, log);
    await new Promise((resume) => setTimeout(resume, 0));
    await new Promise((resume) => setTimeout(resume, 0));
    const chart = inTurns('chart', 'chart', 2, log);
    await Promise.all([figures, chart]);
    const firstChart = log.indexOf('chart');
    expect(firstChart).toBeGreaterThan(0);
    expect(log.slice(firstChart, firstChart + 2)).toEqual(['chart', 'chart']);
    expect(log.filter((name) => name === 'figures')).toHaveLength(6);
  });

  it('keeps the result and the failure of the work', async () => {
    function* failing(): Steps<never> {
      yield;
      throw new Error('broken');
    }
    await expect(runInSlices(failing(), { turn: 'chart' })).rejects.toThrow('broken');
    const log: string[] = [];
    expect(await inTurns('after', 'chart', 2, log)).toBe('after');
  });
});

describe('holding the turns', () => {
  it('gives no turn while held, and goes on once the hold is over', async () => {
    const log: string[] = [];
    let release = () => {};
    holdTurns(new Promise<void>((resume) => (release = resume)));
    const work = inTurns('figures', 'figures', 2, log);
    for (let i = 0; i < 5; i++) await new Promise((resume) => setTimeout(resume, 0));
    expect(log).toEqual([]);
    release();
    expect(await work).toBe('figures');
    expect(log).toEqual(['figures', 'figures']);
  });

  it('holds the turn already asked for, between two slices of work under way', async () => {
    const log: string[] = [];
    const work = inTurns('problems', 'problems', 6, log);
    await new Promise((resume) => setTimeout(resume, 0));
    await new Promise((resume) => setTimeout(resume, 0));
    const before = log.length;
    expect(before).toBeGreaterThan(0);
    expect(before).toBeLessThan(6);
    let release = () => {};
    holdTurns(new Promise<void>((resume) => (release = resume)));
    for (let i = 0; i < 5; i++) await new Promise((resume) => setTimeout(resume, 0));
    expect(log).toHaveLength(before);
    release();
    await work;
    expect(log).toHaveLength(6);
  });

  it('is over when what it waits for fails', async () => {
    const log: string[] = [];
    holdTurns(Promise.reject(new Error('gone')));
    expect(await inTurns('chart', 'chart', 1, log)).toBe('chart');
  });
});
