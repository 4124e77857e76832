import fc from 'fast-check';
import Papa from 'papaparse';
import { describe, expect, test } from 'vitest';
import { decodeFileBytes } from '../document/files.ts';
import { runSteps } from '../document/steps.ts';
import { CsvError, readCsvInSteps, writeCsvInSteps } from './csv.ts';
import { anyText } from './testArbitraries.ts';

const write = (header: string[], rows: string[][]) =>
  runSteps(writeCsvInSteps(header, rows, (row) => row));
const read = (text: string) => runSteps(readCsvInSteps(text, 'id'));

describe('writing', () => {
  test('starts with a byte-order mark, ends every row with CR LF and quotes only where needed', () => {
    expect(
      write(
        ['id', 'text'],
        [
          ['a', 'plain'],
          ['b', 'x, "y"\nz'],
        ],
      ),
    ).toBe('\ufeffid,text\r\na,plain\r\nb,"x, ""y""\nz"\r\n');
  });

  test.each([
    ['=SUM(A1)', `"'=SUM(A1)"`],
    ['+33 1 23', `"'+33 1 23"`],
    ['-', `"'-"`],
    ['@user', `"'@user"`],
    ['\tindented', `"'\tindented"`],
    ['\rreturn', `"'\rreturn"`],
    ['=a\nb', `"'=a\nb"`],
    ["'=already", `"''=already"`],
    ["'plain", "'plain"],
    ['a=b', 'a=b'],
  ])('keeps %j from being taken for a formula', (cell, written) => {
    expect(write(['id'], [[cell]])).toBe(`\ufeffid\r\n${written}\r\n`);
    expect(read(write(['id'], [[cell]])).rows).toEqual([[cell]]);
  });

  test('a spreadsheet that drops the apostrophe on saving gives the same text back', () => {
    expect(read('id\r\n=SUM(A1)\r\n-5\r\n').rows).toEqual([['=SUM(A1)'], ['-5']]);
  });
});

describe('reading', () => {
  test.each([
    ['comma, LF, no mark', 'id,text\na,"x;y"\n'],
    ['semicolon, CR LF, mark', '\ufeffid;text\r\na;"x;y"\r\n'],
    ['tab, CR', 'id\ttext\ra\t"x;y"'],
    ['comma, empty rows left by a spreadsheet', 'id,text\r\n,\r\na,"x;y"\r\n,\r\n\r\n'],
  ])('reads a table saved with %s', (_, text) => {
    expect(read(text)).toEqual({ header: ['id', 'text'], rows: [['a', 'x;y']] });
  });

  test.each([
    ['no header with an id column', 'name,text\r\na,b\r\n'],
    ['an empty text', ''],
  ])('finds nothing in %s', (_, text) => {
    expect(read(text)).toEqual({ header: [], rows: [] });
  });

  test('refuses a quote that never closes, naming its row', () => {
    expect(() => read('id,text\r\na,b\r\nc,"open\r\n')).toThrow(
      new CsvError('row 3 has a quote that is not closed or stands inside a cell'),
    );
  });

  test('reads a large table in several steps exactly as papaparse reads it in one go', () => {
    const rows = Array.from({ length: 20_000 }, (_, i) => [
      `n${i}`,
      `line ${i}, with "quotes"\r\nand a break`,
    ]);
    const text = write(['id', 'text'], rows);
    const steps = readCsvInSteps(text, 'id');
    let pauses = 0;
    let step = steps.next();
    while (step.done !== true) {
      pauses++;
      step = steps.next();
    }
    expect(pauses).toBeGreaterThan(2);
    expect(step.value.rows).toEqual(rows);
    expect(step.value.rows).toEqual(
      Papa.parse(text.slice(1), { newline: '\r\n' }).data.slice(1, -1),
    );
  });

  test('any cells come back exact through the bytes of the file', () => {
    fc.assert(
      fc.property(fc.array(fc.tuple(anyText, anyText), { maxLength: 20 }), (pairs) => {
        const rows = pairs.map(([a, b]) => ['x', a, b]);
        const bytes = new TextEncoder().encode(write(['id', 'a', 'b'], rows));
        expect(read(decodeFileBytes(bytes)).rows).toEqual(rows);
      }),
      { numRuns: 300 },
    );
  });
});
