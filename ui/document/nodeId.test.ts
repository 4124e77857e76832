import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import {
  newNodeId,
  nodeIdsAt,
  randomFraction,
  randomPart,
  shortestBase36Fraction,
} from './nodeId.ts';

describe('newNodeId', () => {
  test('is "id_", 13 digits of milliseconds, "_" and seven base-36 characters', () => {
    const ids = Array.from({ length: 200 }, () => newNodeId());
    for (const id of ids) expect(id).toMatch(/^id_\d{13}_[0-9a-z]{7}$/);
    expect(new Set(ids).size).toBe(ids.length);
  });

  test('uses the given time and fraction', () => {
    expect(newNodeId(1700000000123, 0.5)).toBe('id_1700000000123_i');
    expect(newNodeId(1700000000123, 0)).toBe('id_1700000000123_');
  });

  test('draws fractions in [0, 1)', () => {
    expect(randomFraction(() => 0)).toBe(0);
    expect(randomFraction(() => 0.9999999999999999)).toBeLessThan(1);
  });
});

describe('nodeIdsAt', () => {
  test('makes the id newNodeId makes for the same draw', () => {
    fc.assert(
      fc.property(fc.nat(36 ** 7 - 1), fc.nat(36 ** 3 - 1), (head, tail) => {
        // Mid-step draws, so that flooring gives head and tail back exactly.
        const draws = [(head + 0.5) / 36 ** 7, (tail + 0.5) / 36 ** 3];
        const made = nodeIdsAt(1700000000123, () => draws.shift() as number)();
        expect(made).toBe(newNodeId(1700000000123, (head * 36 ** 3 + tail) / 36 ** 10));
      }),
    );
  });

  test('drops trailing zeros only when all ten digits end in them', () => {
    const draws =
      (...values: number[]) =>
      () =>
        values.shift() as number;
    expect(nodeIdsAt(5, draws(0.5, 0))()).toBe('id_5_i');
    expect(nodeIdsAt(5, draws(0.5, 1.5 / 36 ** 3))()).toBe('id_5_i000000');
  });
});

describe('random part', () => {
  test.each([
    [0, ''],
    [0.5, 'i'],
    [1 / 36, '1'],
    [0.1, '3llllll'],
    [0.9999999999999999, 'zzzzzzz'],
    // 36^-7 reads back from "0000001"; a digit-by-digit expansion would give "0000000zz...".
    [36 ** -7, '0000001'],
    [Number.MIN_VALUE, '0000000'],
    [(36 ** 7 - 1) / 36 ** 7, 'zzzzzzz'],
    [123 / 36 ** 4, '003f'],
  ])('of %d is %j', (fraction, part) => {
    expect(randomPart(fraction)).toBe(part);
  });

  test('is the first seven digits of the shortest form, for drawn and arbitrary fractions', () => {
    const drawn = fc.nat(36 ** 10 - 1).map((k) => k / 36 ** 10);
    const any = fc.double({ min: 0, max: 1, maxExcluded: true, noNaN: true });
    fc.assert(
      fc.property(fc.oneof(drawn, any), (fraction) => {
        expect(randomPart(fraction)).toBe(shortestBase36Fraction(fraction).slice(0, 7));
      }),
      { numRuns: 2000 },
    );
  });

  // For x in [0.5, 1) the neighbours lie 2^-53 away: a form reads back as x exactly when
  // it is within 2^-54 of it (ties go to the even mantissa).
  const readsBackAs = (digits: string, x: number) => {
    const m = BigInt(x * 2 ** 53);
    const scale = 36n ** BigInt(digits.length);
    // |digits / 36^n - m / 2^53| against 2^-54, all multiplied by 2^54 * 36^n.
    const twiceDistance = 2n * (toBig(digits) * 2n ** 53n - m * scale);
    const distance = twiceDistance < 0n ? -twiceDistance : twiceDistance;
    return m % 2n === 0n ? distance <= scale : distance < scale;
  };
  const toBig = (digits: string) =>
    [...digits].reduce((n, c) => n * 36n + BigInt(parseInt(c, 36)), 0n);

  test('the shortest form reads back as the fraction and no shorter form does', () => {
    fc.assert(
      fc.property(fc.double({ min: 0.5, max: 1, maxExcluded: true, noNaN: true }), (x) => {
        const digits = shortestBase36Fraction(x);
        expect(readsBackAs(digits, x)).toBe(true);
        const shorter = digits.slice(0, -1);
        const up = toBig(shorter) + 1n;
        expect(readsBackAs(shorter, x)).toBe(false);
        expect(readsBackAs(up.toString(36).padStart(shorter.length, '0'), x)).toBe(false);
      }),
      { numRuns: 2000 },
    );
  });
});
