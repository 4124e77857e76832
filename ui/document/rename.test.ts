import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { isNumericKey } from './keyedMap.ts';
import type { DialogueFile } from './model.ts';
import { nodeNameProblem, renameInHistory, renameNode } from './rename.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';
import { readScriptContent } from './scriptReader.ts';
import { writeScriptInSteps } from './scriptWriter.ts';
import { runSteps } from './steps.ts';
import { contentOf, fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

function sample(): DialogueFile {
  return fakeFile(
    [
      fakeNode('root', {
        options: [
          fakeOption({ id: 'r1', linkto: 'gate' }),
          fakeOption({ id: 'r2', linkto: 'end' }),
          fakeOption({ id: 'r3', linkto: 'gate' }),
        ],
      }),
      fakeNode('gate', { options: [fakeOption({ id: 'g1', linkto: 'gate' })] }),
      fakeNode('7', { options: [fakeOption({ id: 's1', linkto: 'end' })] }),
      fakeNode('end'),
    ],
    'root',
    [
      ['NPCName', 'Guard'],
      ['Location', 'Gate'],
    ],
  );
}

/** The script text of `file` in the plain format alone, and what the plain reader makes of it. */
function plainRoundTrip(file: DialogueFile) {
  const text = runSteps(writeScriptInSteps(file));
  let n = 0;
  const content = readScriptContent(text, () => `read_${n++}`);
  return {
    rootId: content.rootId,
    nodes: content.nodes.values().map((node) => ({
      id: node.id,
      links: node.options.map((option) => option.linkto),
      notes: node.options.map((option) => option.notes),
    })),
  };
}

const shape = (file: DialogueFile) =>
  file.tree.values().map((node) => ({
    id: node.id,
    links: node.options.map((option) => option.linkto),
    notes: node.options.map((option) => option.notes),
  }));

describe('renameNode', () => {
  test('the node, every link to it and its place in the walk change; nothing else does', () => {
    const before = sample();
    const after = renameNode(before, 'gate', 'Gatehouse');
    expect(after.tree.keys()).toEqual(['7', 'root', 'Gatehouse', 'end']);
    expect(after.tree.get('Gatehouse')).toEqual({
      ...before.tree.get('gate'),
      id: 'Gatehouse',
      options: [{ ...before.tree.get('gate')?.options[0], linkto: 'Gatehouse' }],
    });
    const root = after.tree.get('root');
    const oldRoot = before.tree.get('root');
    expect(root?.options.map((option) => option.linkto)).toEqual(['Gatehouse', 'end', 'Gatehouse']);
    // The response that did not lead there is the same value, as are the untouched nodes.
    expect(root?.options[1]).toBe(oldRoot?.options[1]);
    expect(root?.options.map((option) => option.id)).toEqual(['r1', 'r2', 'r3']);
    expect(after.tree.get('7')).toBe(before.tree.get('7'));
    expect(after.tree.get('end')).toBe(before.tree.get('end'));
    expect(after.metadata).toBe(before.metadata);
    expect(after.rootId).toBe('root');
    // The document renamed from is untouched.
    expect(contentOf(before)).toEqual(contentOf(sample()));
    expect(before.tree.get('gate')?.id).toBe('gate');
  });

  test('renaming the root renames rootId', () => {
    const after = renameNode(sample(), 'root', 'Start');
    expect(after.rootId).toBe('Start');
    expect(after.tree.keys()).toEqual(['7', 'Start', 'gate', 'end']);
  });

  test.each([
    // A numeric new name walks at its numeric place.
    ['gate', '3', ['3', '7', 'root', 'end']],
    ['gate', '12', ['7', '12', 'root', 'end']],
    // A numeric old name gives its first-stored place (third) to a name that is not numeric.
    ['7', 'seven', ['root', 'gate', 'seven', 'end']],
  ])('%j renamed to %j walks %j', (from, to, walk) => {
    expect(renameNode(sample(), from, to).tree.keys()).toEqual(walk);
  });

  test('a missing node or the same name: the same document', () => {
    const before = sample();
    expect(renameNode(before, 'nowhere', 'x')).toBe(before);
    expect(renameNode(before, 'gate', 'gate')).toBe(before);
  });

  test.each([
    ['', 'A node name cannot be empty.'],
    ['end', 'The name "end" is already used by another node.'],
    ['7', 'The name "7" is already used by another node.'],
    ['say "hi"', 'A node name cannot hold a double quote (").'],
    ['two\nlines', 'A node name cannot hold a line break.'],
    ['two\rlines', 'A node name cannot hold a line break.'],
    ['a/*b', 'A node name cannot hold "/*": the script reads it as a comment.'],
    [
      'guard_notes',
      'A node name cannot end in "notes": the script would read links to it wrongly.',
    ],
    ['notes \t', 'A node name cannot end in "notes": the script would read links to it wrongly.'],
    ['half\ud800', 'A node name cannot hold a broken character.'],
  ])('%j is refused with a message, and nothing changes', (name, message) => {
    const before = sample();
    expect(nodeNameProblem(before, 'gate', name)).toBe(message);
    expect(() => renameNode(before, 'gate', name)).toThrow(message);
    expect(contentOf(before)).toEqual(contentOf(sample()));
  });

  test.each(['notes here', 'Notes', 'a*/b', 'with space', ' padded ', '😀', 'linkto', 'x\u2028y'])(
    '%j is accepted',
    (name) => {
      expect(nodeNameProblem(sample(), 'gate', name)).toBeNull();
    },
  );

  test('each refused kind of text really breaks the plain script', () => {
    // Written plainly and read back, a document with such a name loses it or its links.
    for (const name of ['say "hi"', 'two\nlines', 'a/*b', 'guard_notes', 'half\ud800']) {
      const renamed = fakeFile([
        fakeNode('root', { options: [fakeOption({ linkto: name, notes: 'n' })] }),
        fakeNode(name),
        // A comment opened in the name runs to the next "*/" anywhere later in the file.
        fakeNode('later', { line: 'Go on */ then.' }),
      ]);
      const text = runSteps(writeScriptInSteps(renamed));
      const bytes = new TextDecoder().decode(new TextEncoder().encode(text));
      let n = 0;
      const back = readScriptContent(bytes, () => `read_${n++}`).nodes.values();
      expect(
        back.map((node) => ({
          id: node.id,
          links: node.options.map((option) => option.linkto),
          notes: node.options.map((option) => option.notes),
        })),
      ).not.toEqual(shape(renamed));
    }
  });

  // Pieces that trip the format, and plain letters.
  const namePiece = fc.constantFrom(
    '"',
    '\n',
    '\r',
    '/',
    '*',
    '/*',
    '*/',
    ' ',
    '\t',
    '\u00a0',
    'notes',
    'linkto',
    'playertext',
    'int=5',
    'Reaction=X',
    'Node ',
    '{',
    '}',
    '//',
    'a',
    'Z',
    '7',
    '0',
    'é',
    '😀',
    '\ud800',
  );
  const anyName = fc.oneof(
    fc.string({ unit: 'binary', maxLength: 12 }),
    fc.array(namePiece, { maxLength: 6 }).map((pieces) => pieces.join('')),
  );

  test('every accepted name comes back from the plain script, with every link to it', () => {
    fc.assert(
      fc.property(anyName, fc.constantFrom('root', 'gate', 'end'), (name, from) => {
        const before = sample();
        if (nodeNameProblem(before, from, name) !== null) return;
        const after = renameNode(before, from, name);
        const back = plainRoundTrip(after);
        expect(back.nodes).toEqual(shape(after));
        expect(back.rootId).toBe(after.tree.keys()[0]);
      }),
      { numRuns: 400 },
    );
  }, 30_000);

  test('any rename survives export and import whole, a renamed root included', () => {
    fc.assert(
      fc.property(anyName, fc.constantFrom('root', 'gate', '7', 'end'), (name, from) => {
        const before = sample();
        if (nodeNameProblem(before, from, name) !== null) return;
        const after = renameNode(before, from, name);
        const back = parseDialogueScript(writeDialogueScript(after), { warn: () => {} });
        expect(contentOf(back)).toEqual(contentOf(after));
      }),
      { numRuns: 300 },
    );
  }, 30_000);

  test('any rename keeps every other node as the same value and the rest of the walk', () => {
    fc.assert(
      fc.property(anyName, fc.constantFrom('root', 'gate', '7', 'end'), (name, from) => {
        const before = sample();
        if (nodeNameProblem(before, from, name) !== null || name === from) return;
        const after = renameNode(before, from, name);
        const oldWalk = before.tree.keys().filter((id) => id !== from);
        expect(after.tree.keys().filter((id) => id !== name)).toEqual(oldWalk);
        if (!isNumericKey(from) && !isNumericKey(name)) {
          expect(after.tree.keys().indexOf(name)).toBe(before.tree.keys().indexOf(from));
        }
        for (const node of before.tree.values()) {
          if (node.id === from) continue;
          const now = after.tree.get(node.id);
          if (node.options.every((option) => option.linkto !== from)) expect(now).toBe(node);
        }
        for (const node of after.tree.values()) {
          for (const option of node.options) expect(option.linkto).not.toBe(from);
        }
      }),
    );
  });

  test('a node with 1,000 incoming links is renamed in one change', () => {
    const linkers = Array.from({ length: 1000 }, (_, i) =>
      fakeNode(`n${i}`, { options: [fakeOption({ linkto: 'hub' }), fakeOption({ linkto: 'n0' })] }),
    );
    const before = fakeFile([fakeNode('root'), ...linkers, fakeNode('hub')], 'root');
    const after = renameNode(before, 'hub', 'Hub');
    expect(after.tree.size).toBe(before.tree.size);
    for (let i = 0; i < 1000; i++) {
      expect(after.tree.get(`n${i}`)?.options.map((option) => option.linkto)).toEqual([
        'Hub',
        'n0',
      ]);
    }
    expect(after.tree.keys().at(-1)).toBe('Hub');
  });
});

describe('renameInHistory', () => {
  test('renames every step at the node, and keeps a path without it', () => {
    expect(renameInHistory(['root', 'gate', 'end', 'gate'], 'gate', 'G')).toEqual([
      'root',
      'G',
      'end',
      'G',
    ]);
    const path = ['root', 'end'];
    expect(renameInHistory(path, 'gate', 'G')).toBe(path);
  });
});
