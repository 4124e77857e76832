import { describe, expect, test } from 'vitest';
import { addResponse, updateNodeField, updateOptionField } from './edits.ts';
import type { DialogueFile } from './model.ts';
import { fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

function sample(): DialogueFile {
  return fakeFile(
    [
      fakeNode('root', {
        options: [fakeOption({ id: 'o1', linkto: 'b' }), fakeOption({ id: 'o2', linkto: 'root' })],
      }),
      fakeNode('b'),
      fakeNode('7'),
    ],
    'root',
  );
}

describe('updateNodeField', () => {
  test.each([
    ['line', 'New line\nwith a break'],
    ['notes', 'a note'],
    ['is_wtg', true],
  ] as const)('%s: new document, tree and node; everything else shared', (field, value) => {
    const before = sample();
    const after = updateNodeField(before, 'root', field, value);
    const node = after.tree.get('root');
    expect(node?.[field]).toBe(value);
    expect(after).not.toBe(before);
    expect(after.tree).not.toBe(before.tree);
    expect(node).not.toBe(before.tree.get('root'));
    expect(node?.options).toBe(before.tree.get('root')?.options);
    expect(after.metadata).toBe(before.metadata);
    expect(after.rootId).toBe(before.rootId);
    expect(after.tree.get('b')).toBe(before.tree.get('b'));
    expect(after.tree.keys()).toEqual(before.tree.keys());
    // The old document is untouched.
    expect(before.tree.get('root')?.[field]).not.toBe(value);
  });

  test.each([
    ['the value already there', 'root', 'Line of root.'],
    ['a missing node', 'nowhere', 'x'],
  ])('%s: the same document', (_name, id, line) => {
    const before = sample();
    expect(updateNodeField(before, id, 'line', line)).toBe(before);
  });
});

describe('updateOptionField', () => {
  test.each([
    ['playertext', 'Hi "there"'],
    ['intcheck', null],
    ['intcheck', -3],
    ['reaction', ''],
    ['notes', 'n'],
  ] as const)('%s: new node and list, other responses and nodes shared', (field, value) => {
    const before = sample();
    const after = updateOptionField(before, 'root', 'o2', field, value);
    const [first, second] = after.tree.get('root')?.options ?? [];
    const [oldFirst, oldSecond] = before.tree.get('root')?.options ?? [];
    expect(second?.[field]).toBe(value);
    expect(second).not.toBe(oldSecond);
    expect({ ...second, [field]: oldSecond?.[field] }).toEqual(oldSecond);
    expect(first).toBe(oldFirst);
    expect(after.tree.get('b')).toBe(before.tree.get('b'));
    expect(after.metadata).toBe(before.metadata);
    expect(oldSecond?.[field]).not.toBe(value);
  });

  test.each([
    ['a missing node', 'nowhere', 'o1', 'x'],
    ['a missing response', 'root', 'o9', 'x'],
    ['the value already there', 'root', 'o1', 'Hello.'],
  ])('%s: the same document', (_name, nodeId, optionId, text) => {
    const before = sample();
    expect(updateOptionField(before, nodeId, optionId, 'playertext', text)).toBe(before);
  });
});

describe('addResponse', () => {
  const ids =
    (...made: string[]) =>
    () =>
      made.shift() as string;

  test('appends the response and its new node, last in walk order', () => {
    const before = sample();
    const after = addResponse(before, 'b', ids('id_1_node', 'id_1_resp'));
    expect(after.tree.keys()).toEqual(['7', 'root', 'b', 'id_1_node']);
    expect(after.tree.get('id_1_node')).toEqual({
      id: 'id_1_node',
      line: '...',
      notes: '',
      is_wtg: false,
      options: [],
    });
    expect(after.tree.get('b')?.options).toEqual([
      {
        id: 'id_1_resp',
        playertext: 'New player response...',
        linkto: 'id_1_node',
        intcheck: 4,
        reaction: 'REACTION_NEUTRAL',
        notes: '',
      },
    ]);
  });

  test('a new node id that is already a key is made again, so no node is replaced', () => {
    const before = sample();
    const after = addResponse(before, 'root', ids('b', 'fresh', 'r'));
    expect(after.tree.get('b')).toBe(before.tree.get('b'));
    expect(after.tree.get('fresh')?.line).toBe('...');
    expect(after.tree.get('root')?.options.at(-1)?.linkto).toBe('fresh');
  });

  test('shares the metadata, the other nodes and the old responses', () => {
    const before = sample();
    const after = addResponse(before, 'root', ids('n', 'r'));
    const options = after.tree.get('root')?.options ?? [];
    expect(options).toHaveLength(3);
    expect(options.slice(0, 2)).toEqual(before.tree.get('root')?.options);
    expect(options[0]).toBe(before.tree.get('root')?.options[0]);
    expect(after.tree.get('b')).toBe(before.tree.get('b'));
    expect(after.metadata).toBe(before.metadata);
    expect(before.tree.has('n')).toBe(false);
    expect(before.tree.get('root')?.options).toHaveLength(2);
  });

  test('applied twice to the same document, as a repeated state update does, gives two independent results', () => {
    const before = sample();
    const once = addResponse(before, 'root', ids('n1', 'r1'));
    const again = addResponse(before, 'root', ids('n2', 'r2'));
    expect(once.tree.keys()).toEqual(['7', 'root', 'b', 'n1']);
    expect(again.tree.keys()).toEqual(['7', 'root', 'b', 'n2']);
    expect(once.tree.has('n2')).toBe(false);
    expect(addResponse(once, 'n1', ids('n3', 'r3')).tree.keys()).toEqual([
      '7',
      'root',
      'b',
      'n1',
      'n3',
    ]);
  });

  test('on a missing node: the same document', () => {
    const before = sample();
    expect(addResponse(before, 'nowhere')).toBe(before);
  });
});
