import { describe, expect, test } from 'vitest';
import { KeyedMap, isNumericKey } from './keyedMap.ts';

const keysOf = (stored: string[]) => KeyedMap.from(stored.map((k) => [k, k] as const)).keys();

describe('walk order', () => {
  test.each([
    [
      ['start', '10', '2', 'end'],
      ['2', '10', 'start', 'end'],
    ],
    [
      ['b', '007', 'a'],
      ['b', '007', 'a'],
    ],
    [
      ['x', '4294967295', '4294967294'],
      ['4294967294', 'x', '4294967295'],
    ],
    [
      ['NPCName', '0'],
      ['0', 'NPCName'],
    ],
    [
      ['', '__proto__', 'constructor', 'toString', '-1', '1.5'],
      ['', '__proto__', 'constructor', 'toString', '-1', '1.5'],
    ],
  ])('stored %j walks %j', (stored, walked) => {
    expect(keysOf(stored)).toEqual(walked);
  });

  test('storing again keeps the first place and the later value', () => {
    const map = KeyedMap.from<string>([
      ['a', '1'],
      ['b', '2'],
      ['a', '3'],
    ]);
    expect(map.entries()).toEqual([
      ['a', '3'],
      ['b', '2'],
    ]);
    expect(map.set('b', '4').entries()).toEqual([
      ['a', '3'],
      ['b', '4'],
    ]);
  });

  test('special keys are ordinary keys', () => {
    const map = KeyedMap.empty<number>().set('__proto__', 1).set('toString', 2);
    expect(map.get('__proto__')).toBe(1);
    expect(map.get('constructor')).toBeUndefined();
    expect(map.has('hasOwnProperty')).toBe(false);
  });
});

test.each([
  ['0', true],
  ['4294967294', true],
  ['4294967295', false],
  ['007', false],
  ['', false],
  ['12a', false],
  ['99999999999', false],
])('isNumericKey(%j) is %s', (key, numeric) => {
  expect(isNumericKey(key)).toBe(numeric);
});
