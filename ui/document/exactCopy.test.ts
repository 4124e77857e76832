import { crc32 } from 'node:zlib';
import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { Crc32Utf8, crc32Utf8 } from './crc32.ts';
import { decodeFileBytes } from './files.ts';
import type { DialogueFile, DialogueNode } from './model.ts';
import { NEAREST_PLAIN_FORM } from './plainForm.ts';
import { writeDialogueScript } from './script.ts';
import { readScriptContent } from './scriptReader.ts';
import { writeScriptInSteps } from './scriptWriter.ts';
import { runSteps } from './steps.ts';
import { contentOf, fakeFile, fakeNode, fakeOption, readCollecting } from './testDocuments.ts';

const MARK = '/* npd-exact v1 crc32=';
const read = (text: string) => readCollecting(text).file;
// Anything but white space after the copy turns it off, and a lone "x" line is skipped
// by every rule of the plain format: this reads `text` as a plain reader would.
const readIgnoringCopy = (text: string) => read(text + '\nx');
const outcome = (reading: () => DialogueFile) => {
  try {
    return contentOf(reading());
  } catch (error) {
    return error;
  }
};
/** What a reader that knows only the plain format makes of `text`. */
const plainRead = (text: string) => {
  const { metadata, nodes, rootId } = readScriptContent(text, () => 'id');
  return { metadata: metadata.build().entries(), nodes: nodes.build(), rootId };
};

const withLine = (line: string) =>
  fakeFile([fakeNode('root', { line, options: [fakeOption({ linkto: 'end' })] }), fakeNode('end')]);
const withOption = (fields: Parameters<typeof fakeOption>[0]) =>
  fakeFile([
    fakeNode('root', { options: [fakeOption({ linkto: 'end', ...fields })] }),
    fakeNode('end'),
  ]);

// Each document below loses something in the plain format; `plain` is what a plain reader gets.
const HARD_CASES: [string, DialogueFile, (text: string) => unknown, unknown][] = [
  [
    'double quotes',
    withLine('He said "run!"'),
    (t) => plainRead(t).nodes.get('root')?.line,
    "He said 'run!'",
  ],
  [
    'line breaks',
    withLine('one\ntwo\r\nthree'),
    (t) => plainRead(t).nodes.get('root')?.line,
    'one two three',
  ],
  [
    '"/*" in a text',
    withLine('a /* b */ c'),
    (t) => plainRead(t).nodes.get('root')?.line,
    'a /\u200b* b */ c',
  ],
  [
    'a lone surrogate',
    withLine('x\ud800y'),
    (t) => plainRead(t).nodes.get('root')?.line,
    'x\ufffdy',
  ],
  [
    'an int check without a value',
    withOption({ intcheck: null }),
    (t) => plainRead(t).nodes.get('root')?.options[0]?.intcheck,
    4,
  ],
  [
    'a negative int check',
    withOption({ intcheck: -3 }),
    (t) => plainRead(t).nodes.get('root')?.options[0]?.intcheck,
    4,
  ],
  [
    'an empty reaction',
    withOption({ reaction: '' }),
    (t) => plainRead(t).nodes.get('root')?.options[0]?.reaction,
    'REACTION_NEUTRAL',
  ],
  [
    'a reaction with other characters',
    withOption({ reaction: 'very angry!' }),
    (t) => plainRead(t).nodes.get('root')?.options[0]?.reaction,
    'very_angry_',
  ],
  [
    'a player text ending in a later keyword',
    withOption({ playertext: 'take my notes ', notes: 'n' }),
    (t) => plainRead(t).nodes.get('root')?.options[0],
    { playertext: 'take my notes \u200b', linkto: 'end', notes: 'n' },
  ],
  [
    'a link ending in "notes"',
    fakeFile([
      fakeNode('root', { options: [fakeOption({ linkto: 'quest notes' })] }),
      fakeNode('quest notes'),
    ]),
    (t) => plainRead(t).nodes.keys(),
    ['root', 'quest notes\u200b'],
  ],
  [
    'a root that is not first in walk order',
    fakeFile([fakeNode('start'), fakeNode('2')], 'start'),
    (t) => plainRead(t).rootId,
    '2',
  ],
  [
    'a metadata key "Node"',
    fakeFile([fakeNode('root')], 'root', [
      ['Node', 'tabbed'],
      ['NPCName', 'G'],
    ]),
    (t) => plainRead(t).metadata,
    [['NPCName', 'G']],
  ],
  [
    'metadata keys that are not words',
    fakeFile([fakeNode('root')], 'root', [
      ['', 'empty'],
      ['two words', 'x'],
      ['NPCName', 'G'],
    ]),
    (t) => plainRead(t).metadata,
    [['NPCName', 'G']],
  ],
];

describe('documents the plain format would change', () => {
  test.each(HARD_CASES)('%s come back unchanged', (_name, file) => {
    const text = writeDialogueScript(file);
    expect(text).toContain(MARK);
    expect(contentOf(read(text))).toEqual(contentOf(file));
  });

  test.each(HARD_CASES)(
    '%s: a plain reader gets the nearest plain text',
    (_name, file, pick, plain) => {
      expect(pick(writeDialogueScript(file))).toMatchObject(plain as object);
    },
  );

  test('a plain reader drops the exact copy with the other comments', () => {
    const file = withLine('He said "run!"');
    const text = writeDialogueScript(file);
    const plainPart = text.slice(0, text.indexOf(MARK));
    const { nodes, ...rest } = plainRead(text);
    const plain = plainRead(plainPart);
    expect(rest).toEqual({ metadata: plain.metadata, rootId: plain.rootId });
    expect(nodes.entries()).toEqual(plain.nodes.entries());
  });
});

/** The exact copy built in one go, the whole JSON and its checksum at once. */
function oneGoCopy(file: DialogueFile, plainPart: string): string {
  const json = JSON.stringify({
    metadata: file.metadata.entries(),
    rootId: file.rootId,
    nodes: file.tree.values().map((node) => ({
      id: node.id,
      line: node.line,
      notes: node.notes,
      is_wtg: node.is_wtg,
      options: node.options.map((option) => ({
        playertext: option.playertext,
        linkto: option.linkto,
        intcheck:
          option.intcheck !== null && Number.isFinite(option.intcheck) ? option.intcheck : null,
        reaction: option.reaction,
        notes: option.notes,
      })),
    })),
  }).replaceAll('/', '\\u002f');
  const checksum = crc32(Buffer.from(plainPart + json, 'utf8'))
    .toString(16)
    .padStart(8, '0');
  return `${MARK}${checksum}\n${json}\n*/\n`;
}

describe('the exact copy, written in steps', () => {
  const expectSameAsOneGo = (file: DialogueFile) => {
    const text = writeDialogueScript(file);
    const plainPart = runSteps(writeScriptInSteps(file, NEAREST_PLAIN_FORM));
    expect(text.includes(MARK), 'written with an exact copy').toBe(true);
    expect(text).toBe(plainPart + oneGoCopy(file, plainPart));
  };

  test.each(HARD_CASES)('%s: the same text as in one go', (_name, file) => {
    expectSameAsOneGo(file);
  });

  // Texts with what JSON escapes, "/", pairs and lone halves of surrogates; sizes over
  // several steps, so pieces meet between nodes of every kind.
  const odd = fc.string({
    unit: fc.constantFrom('a', ' ', '"', '/', '\\', '\n', '\r', '*', '\u2028', '\u0000', 'é'),
  });
  const oddText = fc.oneof(
    odd,
    fc.string({ unit: 'grapheme' }),
    fc.string({ unit: 'binary' }),
    fc.constantFrom('*/', '/*', '\ud800', '\udc00x', '😀/😀'),
  );
  const option = fc.record({
    id: fc.constant('o'),
    playertext: oddText,
    linkto: oddText,
    intcheck: fc.oneof(
      fc.constant(null),
      fc.integer(),
      fc.constantFrom(Number.NaN, Infinity, -0, 1.5),
    ),
    reaction: oddText,
    notes: oddText,
  });
  const node = (id: string) =>
    fc.record({
      id: fc.constant(id),
      line: oddText,
      notes: oddText,
      is_wtg: fc.boolean(),
      options: fc.array(option, { maxLength: 3 }),
    });
  const documents = fc
    .tuple(
      fc.nat(700),
      fc.array(fc.tuple(oddText, oddText), { maxLength: 3 }),
      fc.array(oddText, { minLength: 1, maxLength: 4 }),
    )
    .chain(([size, metadata, ids]) =>
      fc.tuple(
        // Ids unique by their number; the first carries "/" and a double quote, so the plain
        // format always loses something.
        fc.tuple(
          ...Array.from({ length: size + 1 }, (_, i) =>
            node(i === 0 ? 'root/"start"' : `${ids[i % ids.length] ?? ''}#${i}`),
          ),
        ),
        fc.constant(metadata),
      ),
    )
    .map(([nodes, metadata]) => fakeFile(nodes as DialogueNode[], undefined, metadata));

  // Thirty random documents take a second or so, much longer on a busy machine.
  test('any document that needs it: the same text as in one go', { timeout: 30_000 }, () => {
    fc.assert(fc.property(documents, expectSameAsOneGo), { numRuns: 30 });
  });

  test('a large document with "/" and quotes in every line: the same text as in one go', () => {
    const nodes = Array.from({ length: 3000 }, (_, i) =>
      fakeNode(`n/${i}`, {
        line: `Say "${i}" / 😀 \u2028 */ and /* é`,
        options: [fakeOption({ linkto: `n/${(i + 1) % 3000}`, playertext: 'a/b "c"' })],
      }),
    );
    expectSameAsOneGo(fakeFile(nodes));
  });
});

describe('documents the plain format carries', () => {
  test.each([
    ['"*/" in a text', withLine('a */ b')],
    ['a CR alone in a text', withLine('a\rb')],
    [
      'keywords inside texts',
      withOption({ playertext: 'print=5 notes linkto x', reaction: 'playertext' }),
    ],
    ['an unlinked id ending in "notes"', fakeFile([fakeNode('root'), fakeNode('my notes')])],
    ['the empty id, not the root', fakeFile([fakeNode(''), fakeNode('root')], 'root')],
    ['a zero-width space', withLine('a/\u200b*b')],
    [
      'numeric ids with a numeric root first',
      fakeFile([fakeNode('10'), fakeNode('2'), fakeNode('x')], '2'),
    ],
  ])('%s: written plain, without an exact copy', (_name, file) => {
    const text = writeDialogueScript(file);
    expect(text).not.toContain('npd-exact');
    expect(contentOf(read(text))).toEqual(contentOf(file));
  });
});

describe('an exact copy that no longer matches is ignored', () => {
  const file = fakeFile(
    [
      fakeNode('root', { line: 'He said "run!"', options: [fakeOption({ linkto: 'end' })] }),
      fakeNode('end'),
    ],
    'root',
  );
  const text = writeDialogueScript(file);
  const exact = contentOf(file);

  test.each([
    ['the plain part edited', text.replace('Node "end"', 'Node "fin"'), false],
    ['the JSON edited', text.replace('He said \\"run!\\"', 'He said \\"walk!\\"'), false],
    ['a line added after the copy', text + 'Node "late"\n', false],
    ['the checksum edited', text.replace(/crc32=[0-9a-f]{8}/, 'crc32=00000000'), false],
    ['the copy cut short', text.slice(0, -4), false],
    ['CR LF line ends', text.replaceAll('\n', '\r\n'), true],
    ['white space after it', text + '\n \t\n', true],
  ])('%s: exact copy used = %s', (_name, edited, used) => {
    const result = contentOf(read(edited));
    if (used) expect(result).toEqual(exact);
    else expect(result).toEqual(contentOf(readIgnoringCopy(edited)));
    // The case table itself must tell the two apart.
    expect(contentOf(readIgnoringCopy(edited))).not.toEqual(exact);
  });

  test('any one character changed in the plain part makes the reader read the plain part', () => {
    const plainLength = text.indexOf(MARK);
    fc.assert(
      fc.property(
        fc.nat(plainLength - 1),
        fc.constantFrom('a', '"', '\n', ' ', '{', '}'),
        (at, char) => {
          fc.pre(text[at] !== char);
          const edited = text.slice(0, at) + char + text.slice(at + 1);
          expect(outcome(() => read(edited))).toEqual(outcome(() => readIgnoringCopy(edited)));
        },
      ),
    );
  });

  test('a copy with a matching checksum but no document in it is ignored', () => {
    const plainPart = 'Node "a"\n{\n}\n\n';
    for (const json of [
      '{"metadata":5}',
      '[1,2]',
      'null',
      '{',
      '{"metadata":[],"rootId":"x","nodes":[]}',
    ]) {
      const forged = `${plainPart}${MARK}${crc32Utf8([plainPart, json])}\n${json}\n*/\n`;
      expect(read(forged).tree.keys()).toEqual(['a']);
    }
  });

  test('a copy whose links lack nodes still gets placeholders', () => {
    const plainPart = 'Node "a"\n{\n}\n\n';
    const json =
      '{"metadata":[],"rootId":"a","nodes":[{"id":"a","line":"","notes":"","is_wtg":false,' +
      '"options":[{"playertext":"p","linkto":"gone","intcheck":null,"reaction":"","notes":""}]}]}';
    const { file, warnings } = readCollecting(
      `${plainPart}${MARK}${crc32Utf8([plainPart, json])}\n${json}\n*/\n`,
    );
    expect(file.tree.keys()).toEqual(['a', 'gone']);
    expect(warnings).toEqual(['Creating placeholder for missing node: gone']);
  });
});

test('a lossless file survives UTF-8 with a byte-order mark', () => {
  const file = withLine('Ünïcode "quoted" 😀\nnext');
  const bytes = new TextEncoder().encode('\ufeff' + writeDialogueScript(file));
  expect(contentOf(read(decodeFileBytes(bytes)))).toEqual(contentOf(file));
});

describe('checksum', () => {
  test('is CRC-32 of the UTF-8 bytes', () => {
    expect(crc32Utf8(['123456789'])).toBe('cbf43926');
    fc.assert(
      fc.property(fc.array(fc.string({ unit: 'grapheme' })), (parts) => {
        const bytes = Buffer.from(parts.join(''), 'utf8');
        expect(crc32Utf8(parts)).toBe(crc32(bytes).toString(16).padStart(8, '0'));
      }),
    );
  });

  test('counts a lone surrogate as U+FFFD', () => {
    expect(crc32Utf8(['a\udc00b', '\ud800'])).toBe(crc32Utf8(['a\ufffdb\ufffd']));
  });

  test('taken in steps over a long text gives the one-go checksum, pairs cut or not', () => {
    // Steps of 65,536 characters: the pair or lone half lands on the cut for each offset.
    for (const at of [65_534, 65_535, 65_536]) {
      for (const middle of ['😀', '\ud800', '\udc00', '\ud800\ud800\udc00', 'é/']) {
        const text = 'x'.repeat(at) + middle + 'y'.repeat(70_000);
        const checksum = new Crc32Utf8();
        const adding = checksum.addInSteps(text);
        let steps = 0;
        while (adding.next().done !== true) steps++;
        expect(steps).toBeGreaterThan(1);
        expect(checksum.hex(), `${at} ${escape(middle)}`).toBe(crc32Utf8([text]));
      }
    }
  });

  test('over ranges added one after the other: the checksum of the ranges as parts', () => {
    fc.assert(
      fc.property(fc.string({ unit: 'binary' }), fc.nat(), (text, cut) => {
        const at = cut % (text.length + 1);
        const checksum = new Crc32Utf8();
        checksum.add(text, 0, at);
        checksum.add(text, at);
        expect(checksum.hex()).toBe(crc32Utf8([text.slice(0, at), text.slice(at)]));
      }),
    );
  });
});
