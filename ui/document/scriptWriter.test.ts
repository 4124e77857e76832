import { describe, expect, test } from 'vitest';
import { DEFAULT_DIALOGUE } from './model.ts';
import { writeDialogueScript } from './script.ts';
import { formatIntCheck } from './scriptWriter.ts';
import { fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

const HEADER = [
  '/*',
  '',
  '    Fan Made Cinderwake Dialogue Tool',
  '         dialogue script file',
  '',
  ' -- hand editing this file is not recommended',
  '',
  ' Created with version 2.1.0',
  '',
  '*/',
  '',
];
const lines = (...rows: string[]) => rows.map((row) => row + '\n').join('');

test('the default document is written byte for byte', () => {
  expect(writeDialogueScript(DEFAULT_DIALOGUE)).toBe(
    lines(
      ...HEADER,
      'NPCName "Narrator"',
      '',
      'Node "root"',
      'notes ""',
      'is_wtg = false',
      '{',
      'NPCText "A new story begins..."',
      '}',
      '',
    ),
  );
});

test('nodes are written in walk order with their responses', () => {
  const file = fakeFile(
    [
      fakeNode('start', {
        line: 'Halt.',
        notes: 'first meeting',
        is_wtg: true,
        options: [
          fakeOption({ playertext: 'Let me in.', linkto: '2', intcheck: 6 }),
          fakeOption({ playertext: 'Bye.', linkto: 'end', notes: 'leaves' }),
        ],
      }),
      fakeNode('2', { line: 'Fine, go on.' }),
      fakeNode('end', { line: '[Node not defined in NPD file]' }),
    ],
    '2',
    [
      ['NPCName', 'Guard'],
      ['Location', 'Gate'],
    ],
  );
  expect(writeDialogueScript(file)).toBe(
    lines(
      ...HEADER,
      'NPCName "Guard"',
      'Location "Gate"',
      '',
      'Node "2"',
      'notes ""',
      'is_wtg = false',
      '{',
      'NPCText "Fine, go on."',
      '}',
      '',
      'Node "start"',
      'notes "first meeting"',
      'is_wtg = true',
      '{',
      'NPCText "Halt."',
      '      options {',
      '          int=6 Reaction=REACTION_NEUTRAL playertext "Let me in." linkto "2"  notes ""',
      '          int=4 Reaction=REACTION_NEUTRAL playertext "Bye." linkto "end"  notes "leaves"',
      '              }',
      '}',
      '',
      'Node "end"',
      'notes ""',
      'is_wtg = false',
      '{',
      'NPCText "[Node not defined in NPD file]"',
      '}',
      '',
    ),
  );
});

test('empty metadata: the header is followed directly by the one empty line', () => {
  expect(writeDialogueScript(fakeFile([fakeNode('a', { line: '' })], 'a', []))).toBe(
    lines(...HEADER, '', 'Node "a"', 'notes ""', 'is_wtg = false', '{', 'NPCText ""', '}', ''),
  );
});

test('values are written as they stand, white space and all', () => {
  const file = fakeFile([fakeNode('a', { line: '  two  spaces\t', notes: ' n ' })], 'a', [
    ['K', ' v '],
  ]);
  const text = writeDialogueScript(file);
  expect(text).toContain('\nK " v "\n');
  expect(text).toContain('\nnotes " n "\n');
  expect(text).toContain('\nNPCText "  two  spaces\t"\n');
});

describe('int check', () => {
  test.each([
    [0, '0'],
    [-0, '0'],
    [12, '12'],
    [-3, '-3'],
    [null, 'NaN'],
    [Number.NaN, 'NaN'],
    [Number.MAX_SAFE_INTEGER, '9007199254740991'],
    [1e21, '1000000000000000000000'],
    [-2.7, '-2'],
  ])('%s is written as %j', (intcheck, written) => {
    expect(formatIntCheck(intcheck)).toBe(written);
  });
});
