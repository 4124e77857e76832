import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { CHARACTERS_PER_STEP, decodeFileBytes, exportAddress } from './files.ts';

describe('decodeFileBytes', () => {
  test.each([
    ['nothing', [], ''],
    ['a UTF-8 mark alone', [0xef, 0xbb, 0xbf], ''],
    ['a UTF-16 LE mark alone', [0xff, 0xfe], ''],
    ['UTF-8 without a mark', [0x4e, 0xc3, 0xa9], 'Né'],
    ['UTF-8 with a mark', [0xef, 0xbb, 0xbf, 0x4e, 0xc3, 0xa9], 'Né'],
    ['a second mark stays', [0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf, 0x41], '\ufeffA'],
    ['UTF-16 LE', [0xff, 0xfe, 0x4e, 0x00, 0xe9, 0x00, 0x3d, 0xd8, 0x00, 0xde], 'Né😀'],
    ['UTF-16 BE', [0xfe, 0xff, 0x00, 0x4e, 0x00, 0xe9, 0xd8, 0x3d, 0xde, 0x00], 'Né😀'],
    ['a single-byte code page', [0x43, 0x61, 0x66, 0xe9], 'Caf\ufffd'],
    ['a cut UTF-8 sequence', [0x41, 0xe2, 0x82], 'A\ufffd'],
    ['an odd UTF-16 byte', [0xff, 0xfe, 0x41, 0x00, 0x42], 'A\ufffd'],
    ['a lone UTF-16 surrogate', [0xfe, 0xff, 0xd8, 0x00, 0x00, 0x41], '\ufffdA'],
    ['UTF-16 bytes without a mark', [0x41, 0x00], 'A\u0000'],
  ])('%s', (_name, bytes, text) => {
    expect(decodeFileBytes(new Uint8Array(bytes))).toBe(text);
  });

  test('reads back whatever UTF-8 text was written', () => {
    fc.assert(
      fc.property(fc.string({ unit: 'grapheme' }), (text) => {
        expect(decodeFileBytes(new TextEncoder().encode(text))).toBe(text.replace(/^\ufeff/, ''));
      }),
    );
  });
});

describe('exportAddress', () => {
  const PREFIX = 'data:text/plain;charset=utf-8,';

  test.each([
    ['', ''],
    [' ', '%20'],
    ['\n', '%0A'],
    ['"', '%22'],
    ['/', '%2F'],
    ['/*\n\n', '%2F*%0A%0A'],
    ["AZaz09-_.!~*'()", "AZaz09-_.!~*'()"],
    ['#%&+,;=?@[]', '%23%25%26%2B%2C%3B%3D%3F%40%5B%5D'],
    ['é', '%C3%A9'],
    ['😀', '%F0%9F%98%80'],
    ['a\ud800b', 'a%EF%BF%BDb'],
    ['\udc00', '%EF%BF%BD'],
  ])('%j is written as %j', (text, encoded) => {
    expect(exportAddress(text)).toBe(PREFIX + encoded);
  });

  test('carries the UTF-8 bytes of any text', () => {
    fc.assert(
      fc.property(fc.string({ unit: 'binary' }), (text) => {
        const encoded = exportAddress(text).slice(PREFIX.length);
        expect(encoded).toMatch(/^(?:[A-Za-z0-9\-_.!~*'()]|%[0-9A-F]{2})*$/);
        expect(decodeURIComponent(encoded)).toBe(
          new TextDecoder().decode(new TextEncoder().encode(text)),
        );
      }),
    );
  });

  test('a text longer than one step is encoded whole, surrogate pairs included', () => {
    const filler = 'a'.repeat(CHARACTERS_PER_STEP - 1);
    for (const [text, decoded] of [
      // A pair across the first step's end stays a pair.
      [`${filler}\u{1F600}b`, `${filler}\u{1F600}b`],
      // A lone high surrogate there is still lone.
      [`${filler}\ud800b`, `${filler}\ufffdb`],
      [`${filler}b\udc00${filler}c`, `${filler}b\ufffd${filler}c`],
    ] as const) {
      const encoded = exportAddress(text).slice(PREFIX.length);
      expect(decodeURIComponent(encoded)).toBe(decoded);
    }
  });
});
