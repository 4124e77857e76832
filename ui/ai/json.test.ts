import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { readJson, writeJson } from './json.ts';

describe('writeJson', () => {
  test.each([
    ['quotation mark and backslash', 'say "hi" \\o/', '"say \\"hi\\" \\\\o/"'],
    ['the five short escapes', '\b\t\n\f\r', '"\\b\\t\\n\\f\\r"'],
    [
      'other control characters in lower-case hex',
      '\u0000\u000b\u001b\u001f',
      '"\\u0000\\u000b\\u001b\\u001f"',
    ],
    ['DEL and the C1 range as they stand', '\u007f\u0085', '"\u007f\u0085"'],
    ['line and paragraph separators as they stand', '\u2028\u2029', '"\u2028\u2029"'],
    ['lone surrogates as they stand', '\ud800x\udfff', '"\ud800x\udfff"'],
    ['non-ASCII as it stands', 'Ça ☢ 🔥', '"Ça ☢ 🔥"'],
  ])('strings: %s', (_name, text, written) => {
    expect(writeJson(text)).toBe(written);
  });

  test('objects keep their member order, integer-like names included', () => {
    const value = new Map([
      ['b', 1],
      ['10', 2],
      ['a', 3],
      ['2', 4],
    ]);
    expect(writeJson(value)).toBe('{"b":1,"10":2,"a":3,"2":4}');
  });

  test('scalars and nesting, without white space', () => {
    expect(writeJson([null, true, false, 0, -1.5, 1e21, [], new Map()])).toBe(
      '[null,true,false,0,-1.5,1e+21,[],{}]',
    );
  });
});

describe('readJson', () => {
  test('keeps member order where JSON.parse would move integer-like names first', () => {
    const text = '{"z":{"9":[1,{"b":2,"1":3}],"x":"y"},"0":null}';
    expect(writeJson(readJson(text))).toBe(text);
    expect(JSON.stringify(JSON.parse(text))).not.toBe(text);
  });

  test('a repeated name keeps its first place and the last value', () => {
    expect(writeJson(readJson('{"a":1,"b":2,"a":3}'))).toBe('{"a":3,"b":2}');
  });

  test('escapes inside strings and names are decoded', () => {
    const value = readJson('{"k\\u0041\\"":"\\ud83d\\udd25\\n\\/"}');
    expect(value).toEqual(new Map([['kA"', '🔥\n/']]));
  });

  test('reading then writing any JSON gives it back compact', () => {
    fc.assert(
      fc.property(fc.jsonValue(), fc.boolean(), (value, pretty) => {
        const compact = JSON.stringify(value);
        const text = pretty ? JSON.stringify(value, null, 2) : compact;
        expect(writeJson(readJson(text))).toBe(compact);
      }),
      { numRuns: 300 },
    );
  });

  test.each(['', '{"a":1', '{"a":1}x', "{'a':1}", '[1,]', 'nul', '01'])(
    "%j is refused with the platform reader's error",
    (text) => {
      let expected: unknown;
      try {
        JSON.parse(text);
      } catch (error) {
        expected = error;
      }
      expect(() => readJson(text)).toThrow(expected as SyntaxError);
      expect(() => readJson(text)).toThrow(SyntaxError);
    },
  );
});
