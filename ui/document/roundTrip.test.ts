import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { addResponse, updateNodeField, updateOptionField } from './edits.ts';
import { decodeFileBytes } from './files.ts';
import { KeyedMap } from './keyedMap.ts';
import { newDefaultDialogue, type DialogueFile, type DialogueOption } from './model.ts';
import {
  INVALID_FILE_MESSAGE,
  parseDialogueScript,
  parseDialogueScriptInSlices,
  writeDialogueScript,
  writeDialogueScriptInSteps,
} from './script.ts';
import { contentOf, fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

const quiet = { warn: () => {} };
/** Export and import as the page does them: UTF-8 bytes out, decoded bytes in. */
const exportAndImport = (file: DialogueFile) =>
  parseDialogueScript(decodeFileBytes(new TextEncoder().encode(writeDialogueScript(file))), quiet);

// Pieces that trip the plain format, its reader or a careless encoder.
const tricky = fc.constantFrom(
  '"',
  '\n',
  '\r',
  '\r\n',
  '/',
  '*',
  '/*',
  '*/',
  ' ',
  '\t',
  '\u00a0',
  '\u2028',
  '\u200b',
  '\ufeff',
  'linkto',
  'notes',
  'playertext',
  'int=',
  'int=5',
  'Reaction=',
  'Reaction=X',
  'Node ',
  'NPCText',
  'options {',
  '{',
  '}',
  '//',
  'true',
  'a',
  'Z',
  '7',
  '_',
  'é',
  '😀',
  '\ud800',
  '\udc00',
  '\\',
  '\\/',
  '/* npd-exact v1 crc32=',
);
const text = fc.oneof(
  fc.string({ unit: 'binary' }),
  fc.array(tricky, { maxLength: 8 }).map((p) => p.join('')),
);
const key = fc.oneof(
  text,
  fc.constantFrom(
    '0',
    '2',
    '10',
    '007',
    '4294967294',
    '4294967295',
    '__proto__',
    'constructor',
    'Node',
    '',
  ),
);
const intcheck = fc.oneof(fc.constant(null), fc.integer(), fc.nat(), fc.maxSafeInteger());
const reaction = fc.oneof(text, fc.stringMatching(/^\w+$/));

function optionOf(ids: string[]): fc.Arbitrary<DialogueOption> {
  return fc.record({
    id: fc.uuid(),
    playertext: text,
    linkto: fc.constantFrom(...ids),
    intcheck,
    reaction,
    notes: text,
  });
}

/** Any document the editor can hold: every link has its node and the root is a node. */
const anyDocument = fc
  .record({
    metadata: fc.uniqueArray(fc.tuple(key, text), { selector: ([k]) => k, maxLength: 4 }),
    ids: fc.uniqueArray(key, { minLength: 1, maxLength: 5 }),
  })
  .chain(({ metadata, ids }) =>
    fc.record({
      rootId: fc.constantFrom(...ids),
      nodes: fc.tuple(
        ...ids.map((id) =>
          fc.record({
            id: fc.constant(id),
            line: text,
            notes: text,
            is_wtg: fc.boolean(),
            options: fc.array(optionOf(ids), { maxLength: 3 }),
          }),
        ),
      ),
      metadata: fc.constant(metadata),
    }),
  )
  .map(({ nodes, rootId, metadata }) => fakeFile(nodes, rootId, metadata));

// Documents made only of what the plain format carries as it stands.
const plainText = fc.string({ unit: fc.constantFrom(..."ab Z9_.,!?'é\t-*{}=") });
const plainId = fc.stringMatching(/^[a-z0-9_]{1,6}$/);
const plainDocument = fc
  .record({
    metadata: fc.uniqueArray(fc.tuple(fc.stringMatching(/^\w{1,8}$/), plainText), {
      selector: ([k]) => k,
      maxLength: 3,
    }),
    ids: fc.uniqueArray(plainId, { minLength: 1, maxLength: 5 }),
  })
  .filter(({ metadata }) => metadata.every(([k]) => k !== 'Node'))
  .chain(({ metadata, ids }) =>
    fc.record({
      metadata: fc.constant(metadata),
      nodes: fc.tuple(
        ...ids.map((id) =>
          fc.record({
            id: fc.constant(id),
            line: plainText,
            notes: plainText,
            is_wtg: fc.boolean(),
            options: fc.array(
              fc.record({
                id: fc.uuid(),
                playertext: plainText.filter((t) => !/(linkto|notes)\s*$/.test(t)),
                linkto: fc.constantFrom(...ids),
                intcheck: fc.nat(),
                reaction: fc.stringMatching(/^\w+$/),
                notes: plainText,
              }),
              { maxLength: 3 },
            ),
          }),
        ),
      ),
    }),
  )
  // The plain format's root is the first node in walk order.
  .map(({ nodes, metadata }) => {
    const first = KeyedMap.from(nodes.map((n) => [n.id, n] as const)).keys()[0] as string;
    return fakeFile(nodes, first, metadata);
  });

describe('round trip', () => {
  test('any document comes back from export and import unchanged, response ids aside', () => {
    fc.assert(
      fc.property(anyDocument, (file) => {
        expect(contentOf(exportAndImport(file))).toEqual(contentOf(file));
      }),
      { numRuns: 500 },
    );
  });

  test('documents the plain format carries are written without an exact copy and read back unchanged', () => {
    fc.assert(
      fc.property(plainDocument, (file) => {
        const written = writeDialogueScript(file);
        expect(written).not.toContain('npd-exact');
        expect(contentOf(parseDialogueScript(written, quiet))).toEqual(contentOf(file));
      }),
    );
  });

  test('documents read from any text come back unchanged', () => {
    fc.assert(
      fc.property(
        fc.array(fc.oneof(tricky, fc.constantFrom('Node "a"\n', '{\n', '}\n')), { maxLength: 40 }),
        (parts) => {
          let file: DialogueFile;
          try {
            file = parseDialogueScript(parts.join(''), quiet);
          } catch {
            return;
          }
          expect(contentOf(exportAndImport(file))).toEqual(contentOf(file));
        },
      ),
    );
  });

  test('edits made in the editor survive the round trip', () => {
    let file = newDefaultDialogue();
    file = addResponse(file, 'root');
    const [added] = file.tree.get('root')?.options ?? [];
    file = updateNodeField(file, 'root', 'line', 'He said "run!"\nThen /* silence */.');
    file = updateOptionField(file, 'root', added?.id ?? '', 'intcheck', null);
    file = updateOptionField(file, 'root', added?.id ?? '', 'reaction', 'Fear & loathing');
    expect(contentOf(exportAndImport(file))).toEqual(contentOf(file));
  });
});

/** Rules every document read keeps: ids are keys, the root and every link target are nodes. */
function expectWellFormed(file: DialogueFile): void {
  expect(file.tree.has(file.rootId)).toBe(true);
  for (const [key, node] of file.tree.entries()) {
    expect(node.id).toBe(key);
    for (const option of node.options) expect(file.tree.has(option.linkto)).toBe(true);
  }
}

function expectReadOrTheOneError(text: string): void {
  let file: DialogueFile;
  try {
    file = parseDialogueScript(text, quiet);
  } catch (error) {
    expect(error).toEqual(new Error(INVALID_FILE_MESSAGE));
    return;
  }
  expectWellFormed(file);
}

describe('any text reads or fails with the one message', () => {
  test('arbitrary strings', () => {
    fc.assert(fc.property(fc.string({ unit: 'binary' }), expectReadOrTheOneError), {
      numRuns: 300,
    });
  });

  test("strings made of the format's own pieces", () => {
    const piece = fc.oneof(
      tricky,
      fc.constantFrom(
        'Node "a"',
        'Node "b"',
        'Node ""',
        'is_wtg = true',
        '      options {',
        'notes "n"',
      ),
      fc.constantFrom(
        'playertext "p" linkto "a"',
        'playertext "p" linkto "zz"',
        'NPCName "G"',
        '\n',
      ),
    );
    fc.assert(
      fc.property(fc.array(piece, { maxLength: 60 }), (parts) =>
        expectReadOrTheOneError(parts.join('')),
      ),
      {
        numRuns: 500,
      },
    );
  });

  test('written files with an edit somewhere, exact copy included', () => {
    const edit = fc.record({
      at: fc.nat(),
      cut: fc.nat(12),
      insert: fc.array(tricky, { maxLength: 3 }),
    });
    fc.assert(
      fc.property(anyDocument, edit, (file, { at, cut, insert }) => {
        const written = writeDialogueScript(file);
        const from = at % (written.length + 1);
        expectReadOrTheOneError(
          written.slice(0, from) + insert.join('') + written.slice(from + cut),
        );
      }),
      { numRuns: 300 },
    );
  });
});

describe('reading in slices', () => {
  /** The outcome of a read as plain data: the content, or the error's message. */
  const outcome = (read: () => DialogueFile) => {
    try {
      return contentOf(read());
    } catch (error) {
      return String(error);
    }
  };
  const outcomeInSlices = async (text: string, pauses = { count: 0 }) => {
    try {
      const pause = async () => {
        pauses.count++;
      };
      return contentOf(await parseDialogueScriptInSlices(text, { ...quiet, pause, sliceMs: 0 }));
    } catch (error) {
      return String(error);
    }
  };

  test('a large script pauses between slices and reads as in one go', async () => {
    const nodes = Array.from({ length: 3000 }, (_, i) =>
      fakeNode(`n${i}`, {
        options: i + 1 < 3000 ? [fakeOption({ linkto: `n${i + 1}` })] : [],
        // Every tenth node loses something in the plain form, so the text has an exact copy.
        line: i % 10 === 0 ? `Line ${i}` : `Line "${i}"\nsecond`,
      }),
    );
    const plain = writeDialogueScript(fakeFile(nodes.map((node) => ({ ...node, line: 'x' }))));
    const pauses = { count: 0 };
    expect(await outcomeInSlices(plain, pauses)).toEqual(
      outcome(() => parseDialogueScript(plain, quiet)),
    );
    expect(pauses.count).toBeGreaterThan(2);
    // A script with an exact copy is read from it, all the same.
    const exact = writeDialogueScript(fakeFile(nodes));
    expect(await outcomeInSlices(exact)).toEqual(contentOf(fakeFile(nodes)));
  });

  test("texts made of the format's pieces read or fail as in one go", async () => {
    const piece = fc.oneof(
      tricky,
      fc.constantFrom('Node "a"\n', 'Node "b"\n', '{\n', '}\n', 'options {\n', ''),
      fc.constantFrom('playertext "p" linkto "a"\n', 'NPCName "G"\n', 'NPCText "t"\n'),
    );
    await fc.assert(
      fc.asyncProperty(fc.array(piece, { maxLength: 60 }), async (parts) => {
        const text = parts.join('');
        expect(await outcomeInSlices(text)).toEqual(
          outcome(() => parseDialogueScript(text, quiet)),
        );
      }),
      { numRuns: 300 },
    );
  });
});

describe('writing in steps', () => {
  test('a large document pauses between steps and every node comes back', () => {
    for (const lossy of [false, true]) {
      // 2,500 nodes: the writing and the check for losses pause twice each, and the last
      // step has a part of its own.
      const nodes = Array.from({ length: 2500 }, (_, i) =>
        fakeNode(`n${i}`, {
          options: i + 1 < 2500 ? [fakeOption({ linkto: `n${i + 1}` })] : [],
          line: lossy && i === 2499 ? 'the "last" line' : `Line ${i}`,
        }),
      );
      const file = fakeFile(nodes);
      const steps = writeDialogueScriptInSteps(file);
      let pauses = 0;
      let step = steps.next();
      for (; step.done !== true; step = steps.next()) pauses++;
      expect(pauses, lossy ? 'with an exact copy' : 'plain').toBeGreaterThanOrEqual(lossy ? 4 : 2);
      expect(step.value).toBe(writeDialogueScript(file));
      expect(contentOf(parseDialogueScript(step.value, quiet))).toEqual(contentOf(file));
      expect(step.value.includes('Node "n1024"\n'), 'the first node of a step').toBe(true);
    }
  });
});
