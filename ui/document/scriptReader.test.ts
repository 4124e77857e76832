import { describe, expect, test, vi } from 'vitest';
import { removeComments } from './comments.ts';
import { readResponseLine } from './responseLine.ts';
import { INVALID_FILE_MESSAGE, parseDialogueScript } from './script.ts';
import { contentOf, readCollecting } from './testDocuments.ts';

const read = (text: string) => readCollecting(text).file;
const node = (text: string, id: string) => read(text).tree.get(id);

describe('comment removal', () => {
  test.each([
    ['a/*x*/b', 'ab'],
    ['/**/', ''],
    // The star of "/*" never closes it.
    ['a/*/b', 'a/*/b'],
    ['/*/*/', ''],
    // No nesting: the first "*/" ends the comment.
    ['a/* x /* y */ z */b', 'a z */b'],
    ['x/*1*/y/*2', 'xy/*2'],
    ['keep "/* in quotes */" too', 'keep "" too'],
    ['line\n/* across\nlines */\nnext', 'line\n\nnext'],
    ['no comment */ here', 'no comment */ here'],
  ])('%j becomes %j', (text, kept) => {
    expect(removeComments(text)).toBe(kept);
  });
});

describe('trimming', () => {
  const WHITE_SPACE =
    '\t\u000b\u000c\r \u00a0\u1680\u2000\u2005\u200a\u2028\u2029\u202f\u205f\u3000\ufeff';
  const padded = (c: string) => `${c}${c}Node "a"${c}\n${c}{${c}\nNPCText "x"${c}\n${c}}${c}`;

  test.each([...WHITE_SPACE])('%j is trimmed from both ends of a line', (c) => {
    expect(parseDialogueScript(padded(c)).tree.get('a')?.line).toBe('x');
  });

  // Not white space here, whatever some engines' trim() once did.
  test.each(['\u180e', '\u0085', '\u200b', '\u2060'])('%j is not', (c) => {
    expect(() => parseDialogueScript(padded(c))).toThrow(INVALID_FILE_MESSAGE);
  });
});

describe('metadata section', () => {
  const metadataOf = (lines: string) => read(`${lines}\nNode "a"\n`).metadata.entries();

  test.each([
    ['NPCName "Guard"', [['NPCName', 'Guard']]],
    ['NPCName\t"Tab"', [['NPCName', 'Tab']]],
    ['   Padded   "x"  \r', [['Padded', 'x']]],
    ['Key no quotes', [['Key', '']]],
    ['Key "only one', [['Key', '']]],
    ['Key "a" "b"', [['Key', 'a']]],
    ['Key ""', [['Key', '']]],
    ['Key\u00a0"nbsp"', [['Key', 'nbsp']]],
    ['Node\t"tabbed"', [['Node', 'tabbed']]],
    ['0 "zero"', [['0', 'zero']]],
    // Not a word run followed by white space: skipped.
    ['-Key "x"', []],
    ['Key"x"', []],
    ['Key', []],
    ['Straße "x"', []],
    ['Key\u180e"x"', []],
    ['// note "x"', []],
  ])('%j gives %j', (lines, entries) => {
    expect(metadataOf(lines)).toEqual(entries);
  });

  test('a key stored again keeps its place and takes the later value; numeric keys walk first', () => {
    expect(metadataOf('NPCName "A"\nLocation "L"\nNPCName "B"\n7 "seven"\n0 "zero"')).toEqual([
      ['0', 'zero'],
      ['7', 'seven'],
      ['NPCName', 'B'],
      ['Location', 'L'],
    ]);
  });

  test('the section ends at the first line that begins with "Node " after trimming', () => {
    const file = read('A "1"\n  Node "n"\nB "2"\n');
    expect(file.metadata.entries()).toEqual([['A', '1']]);
    expect(file.tree.keys()).toEqual(['n']);
  });
});

describe('node section', () => {
  test.each([
    [
      'notes and flag before the brace',
      'Node "a"\nnotes "n1"\nis_wtg = true\n{\nNPCText "hi"\n}',
      ['hi', 'n1', true],
    ],
    [
      'a later notes line inside the braces wins',
      'Node "a"\nnotes "n1"\n{\nnotes "n2"\n}',
      ['', 'n2', false],
    ],
    ['a later flag line wins', 'Node "a"\nis_wtg = true\n{\nis_wtg = false\n}', ['', '', false]],
    ['"true" anywhere sets the flag', 'Node "a"\nis_wtg untrue\n{\n}', ['', '', true]],
    ['capitals do not', 'Node "a"\nis_wtg = TRUE\n{\n}', ['', '', false]],
    ['NPCText before the brace is skipped', 'Node "a"\nNPCText "early"\n{\n}', ['', '', false]],
    ['"}" before the brace is skipped', 'Node "a"\n}\n{\nNPCText "x"\n}', ['x', '', false]],
    ['"{" inside the body is skipped', 'Node "a"\n{\n{\nNPCText "x"\n}', ['x', '', false]],
    [
      'prefixes count: notesX and NPCTextual',
      'Node "a"\n{\nnotesX "n"\nNPCTextual "t"\n}',
      ['t', 'n', false],
    ],
    ['a node without braces keeps what was read', 'Node "a"\nnotes "n"', ['', 'n', false]],
    ['indented lines are trimmed', '   Node "a"  \n\t{\n  NPCText "x"   \n }', ['x', '', false]],
    [
      '"//" lines are skipped everywhere',
      'Node "a"\n{\n// NPCText "c"\nNPCText "x"\n}',
      ['x', '', false],
    ],
  ])('%s', (_name, text, [line, notes, isWtg]) => {
    expect(node(text, 'a')).toMatchObject({ id: 'a', line, notes, is_wtg: isWtg });
  });

  test('lines after a node is closed are skipped until the next node line', () => {
    const text = 'Node "a"\n{\nNPCText "x"\n}\nNPCText "stray"\nnotes "stray"\nNode "b"\n{\n}';
    expect(contentOf(read(text)).tree.map((n) => [n.id, n.line, n.notes])).toEqual([
      ['a', 'x', ''],
      ['b', '', ''],
    ]);
  });

  test('"options{" without the space opens nothing, its "}" ends the body', () => {
    const text = [
      'Node "a"',
      '{',
      'NPCText "x"',
      'options{',
      'int=1 playertext "p" linkto "a"',
      '}',
      'notes "after"',
      '}',
    ].join('\n');
    expect(node(text, 'a')).toMatchObject({ line: 'x', notes: '', options: [] });
  });

  test('options are read only inside an options block, which "}" closes', () => {
    const text = [
      'Node "a"',
      '{',
      'playertext "outside" linkto "a"',
      '      options {',
      '{',
      'playertext "inside" linkto "a"',
      '}',
      'playertext "after" linkto "a"',
      'NPCText "x"',
      '}',
    ].join('\n');
    const a = node(text, 'a');
    expect(a?.line).toBe('x');
    expect(a?.options.map((o) => o.playertext)).toEqual(['inside']);
  });

  test('a node line closes the current node in any state', () => {
    const text =
      'Node "a"\n{\n      options {\nplayertext "p" linkto "b"\nNode "b"\nNPCText "skipped in head"\n';
    const file = read(text);
    expect(file.tree.keys()).toEqual(['a', 'b']);
    expect(file.tree.get('a')?.options).toHaveLength(1);
    expect(file.tree.get('b')?.line).toBe('');
  });

  test('a node defined twice holds the later definition at the first place', () => {
    const file = read('Node "x"\n{\nNPCText "one"\n}\nNode "y"\nNode "x"\n{\nNPCText "two"\n}');
    expect(file.tree.keys()).toEqual(['x', 'y']);
    expect(file.tree.get('x')?.line).toBe('two');
  });

  test('a node line without a quoted value makes the node with the empty id; the root is the first named one', () => {
    const file = read('Node a\n{\nNPCText "nameless"\n}\nNode "a"\n{\n}');
    expect(file.rootId).toBe('a');
    expect(file.tree.keys()).toEqual(['', 'a']);
    expect(file.tree.get('')?.line).toBe('nameless');
  });

  test('each response read gets a new id of the usual form', () => {
    const text =
      'Node "a"\n{\n      options {\nplayertext "1" linkto "a"\nplayertext "2" linkto "a"\n}\n}';
    const ids = node(text, 'a')?.options.map((o) => o.id) ?? [];
    expect(ids).toHaveLength(2);
    expect(new Set(ids).size).toBe(2);
    for (const id of ids) expect(id).toMatch(/^id_\d+_[0-9a-z]{0,7}$/);
  });
});

describe('response lines', () => {
  const full = { intcheck: 4, reaction: 'REACTION_NEUTRAL', notes: '' };
  test.each([
    [
      'int=6 Reaction=REACTION_HAPPY playertext "Let me in." linkto "2"  notes "n"',
      {
        playertext: 'Let me in.',
        linkto: '2',
        intcheck: 6,
        reaction: 'REACTION_HAPPY',
        notes: 'n',
      },
    ],
    ['playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full }],
    [
      'notes "n" linkto "l" Reaction=R playertext "p" int=9',
      { playertext: 'p', linkto: 'l', intcheck: 9, reaction: 'R', notes: 'n' },
    ],
    ['playertext"p"linkto\t\u3000"l"', { playertext: 'p', linkto: 'l', ...full }],
    ['playertext "" linkto ""', { playertext: '', linkto: '', ...full }],
    // A keyword without the rest of its pattern does not count; the search goes on.
    ['playertext x playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full }],
    [
      'int=- int=NaN int=12 playertext "p" linkto "l"',
      { playertext: 'p', linkto: 'l', ...full, intcheck: 12 },
    ],
    ['int=-3 playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full }],
    ['int=NaN playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full }],
    ['Reaction= playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full }],
    [
      'Reaction=! Reaction=A_1 playertext "p" linkto "l"',
      { playertext: 'p', linkto: 'l', ...full, reaction: 'A_1' },
    ],
    [
      'Reaction=ANGRY! playertext "p" linkto "l"',
      { playertext: 'p', linkto: 'l', ...full, reaction: 'ANGRY' },
    ],
    ['int=007 playertext "p" linkto "l"', { playertext: 'p', linkto: 'l', ...full, intcheck: 7 }],
    // Digits past the safe integers are held at the largest safe integer.
    [
      'int=123456789012345678901234567890 playertext "p" linkto "l"',
      { playertext: 'p', linkto: 'l', ...full, intcheck: Number.MAX_SAFE_INTEGER },
    ],
    [
      'int=9007199254740991 playertext "p" linkto "l"',
      { playertext: 'p', linkto: 'l', ...full, intcheck: 9007199254740991 },
    ],
    // First place where the pattern fits, even inside another field's text.
    [
      'playertext "print=5" linkto "l" int=6',
      { playertext: 'print=5', linkto: 'l', ...full, intcheck: 5 },
    ],
    ['playertext "my linkto" linkto "l"', { playertext: 'my linkto', linkto: ' linkto ', ...full }],
    [
      'playertext "x" linkto "l"  notes "a" notes "b"',
      { playertext: 'x', linkto: 'l', ...full, notes: 'a' },
    ],
    // A quote left open: no later place can fit.
    ['playertext "p" linkto "l', undefined],
    ['linkto "l"', undefined],
    ['playertext "p"', undefined],
    ['', undefined],
  ])('%j', (line, fields) => {
    expect(readResponseLine(line, () => 'new id')).toEqual(fields && { id: 'new id', ...fields });
  });
});

describe('line ends and comments across lines', () => {
  const script =
    '/* head */\nNPCName "G"\n\nNode "a"\nnotes "n"\nis_wtg = true\n{\nNPCText "x"\n}\n';

  test('CR LF reads like LF', () => {
    expect(contentOf(read(script.replaceAll('\n', '\r\n')))).toEqual(contentOf(read(script)));
  });

  test('CR alone ends no line: the whole text is one metadata line', () => {
    expect(() => read(script.replaceAll('\n', '\r'))).toThrow(INVALID_FILE_MESSAGE);
  });

  test('a CR inside a line stays in its value', () => {
    expect(node('Node "a"\n{\nNPCText "x\ry"\n}', 'a')?.line).toBe('x\ry');
  });

  test('a comment over several lines joins them: the "{" after it opens nothing', () => {
    const file = read('Node "a" /* one\ntwo */ {\nNPCText "lost"\n}');
    expect(file.tree.get('a')?.line).toBe('');
  });

  test('a comment inside a quoted value leaves the spaces on both sides', () => {
    expect(node('Node "a"\n{\nNPCText "two /* gone */ words"\n}', 'a')?.line).toBe('two  words');
  });

  test('"/*" without an end leaves the rest of the text', () => {
    expect(node('Node "a"\n{\nNPCText "open /* here"\n}', 'a')?.line).toBe('open /* here');
  });
});

describe('root check', () => {
  test.each([
    ['an empty text', ''],
    ['comments and metadata only', '/* c */\nNPCName "Guard"\nLocation "Gate"\n'],
    ['a node line without a quoted value', 'Node root\n{\n}\n'],
    ['a node line with an empty quoted value', 'Node ""\n{\n}\n'],
    ['a node line hidden in a comment', '/*\nNode "a"\n*/'],
    ['"Node" followed by a tab', 'Node\t"a"\n'],
  ])('%s fails with the one message', (_name, text) => {
    expect(() => read(text)).toThrow(new Error(INVALID_FILE_MESSAGE));
  });

  test('the root is the first node line with a non-empty id, not the first in walk order', () => {
    expect(read('Node "b"\nNode "10"\nNode "2"\n').rootId).toBe('b');
  });
});

describe('placeholders', () => {
  const link = (from: string, ...targets: string[]) =>
    [
      `Node "${from}"`,
      '{',
      '      options {',
      ...targets.map((t) => `playertext "go" linkto "${t}"`),
      '}',
      '}',
    ].join('\n');

  test('one per missing target, at its first reference in walk order, announced once', () => {
    const text = [link('start', 'end', 'end', '5'), link('2', 'end', 'start', '2', 'z')].join('\n');
    const { file, warnings } = readCollecting(text);
    // Walk order at the time: "2" before "start".
    expect(warnings).toEqual([
      'Creating placeholder for missing node: end',
      'Creating placeholder for missing node: z',
      'Creating placeholder for missing node: 5',
    ]);
    expect(file.tree.keys()).toEqual(['2', '5', 'start', 'end', 'z']);
    expect(file.tree.get('end')).toEqual({
      id: 'end',
      line: '[Node not defined in NPD file]',
      notes: '',
      is_wtg: false,
      options: [],
    });
  });

  test('warnings go to the console by default', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      parseDialogueScript(link('a', 'gone'));
      expect(warn).toHaveBeenCalledExactlyOnceWith('Creating placeholder for missing node: gone');
    } finally {
      warn.mockRestore();
    }
  });

  test('a failed read warns nothing', () => {
    const warnings: string[] = [];
    const warn = (message: string) => warnings.push(message);
    // The only node has the empty id and links to a missing one.
    expect(() => parseDialogueScript(link('', 'x'), { warn })).toThrow(INVALID_FILE_MESSAGE);
    expect(warnings).toEqual([]);
  });
});

test('the hand-written example reads as documented', () => {
  const text = [
    'NPCName "Guard"',
    'Location "Gate"',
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
    'Node "2"',
    'notes ""',
    'is_wtg = false',
    '{',
    'NPCText "Fine, go on."',
    '}',
    '',
  ].join('\n');
  const { file, warnings } = readCollecting(text);
  expect(warnings).toEqual(['Creating placeholder for missing node: end']);
  const option = { reaction: 'REACTION_NEUTRAL' };
  expect(contentOf(file)).toEqual({
    metadata: [
      ['NPCName', 'Guard'],
      ['Location', 'Gate'],
    ],
    rootId: 'start',
    tree: [
      { key: '2', id: '2', line: 'Fine, go on.', notes: '', is_wtg: false, options: [] },
      {
        key: 'start',
        id: 'start',
        line: 'Halt.',
        notes: 'first meeting',
        is_wtg: true,
        options: [
          { playertext: 'Let me in.', linkto: '2', intcheck: 6, notes: '', ...option },
          { playertext: 'Bye.', linkto: 'end', intcheck: 4, notes: 'leaves', ...option },
        ],
      },
      {
        key: 'end',
        id: 'end',
        line: '[Node not defined in NPD file]',
        notes: '',
        is_wtg: false,
        options: [],
      },
    ],
  });
});
