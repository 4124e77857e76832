import { describe, expect, test } from 'vitest';
import { KeyedMap } from './keyedMap.ts';
import { deleteNode, moveResponse, pathWithout, removeResponse } from './removal.ts';
import { addResponse } from './edits.ts';
import { fakeFile, fakeNode, fakeOption, ruleBreaks } from './testDocuments.ts';

// root -> a, b; a -> b twice, a -> a; b -> root; c alone.
function hubDocument() {
  return fakeFile([
    fakeNode('root', {
      options: [fakeOption({ id: 'r1', linkto: 'a' }), fakeOption({ id: 'r2', linkto: 'b' })],
    }),
    fakeNode('a', {
      options: [
        fakeOption({ id: 'a1', linkto: 'b' }),
        fakeOption({ id: 'a2', linkto: 'b' }),
        fakeOption({ id: 'a3', linkto: 'a' }),
      ],
    }),
    fakeNode('b', { options: [fakeOption({ id: 'b1', linkto: 'root' })] }),
    fakeNode('c'),
  ]);
}

describe('KeyedMap.delete', () => {
  test('keeps every other entry and its place; a key stored again walks last', () => {
    const map = KeyedMap.from<string>([
      ['x', 'X'],
      ['10', 'ten'],
      ['y', 'Y'],
      ['2', 'two'],
      ['z', 'Z'],
    ]);
    const without = map.delete('y').delete('2');
    expect(without.entries()).toEqual([
      ['10', 'ten'],
      ['x', 'X'],
      ['z', 'Z'],
    ]);
    expect(without.has('y')).toBe(false);
    expect(without.size).toBe(3);
    expect(without.set('y', 'again').keys()).toEqual(['10', 'x', 'z', 'y']);
    expect(without.set('2', 'again').keys()).toEqual(['2', '10', 'x', 'z']);
    // The map it came from is untouched, and so is a sibling made from it later.
    expect(map.keys()).toEqual(['2', '10', 'x', 'y', 'z']);
    expect(map.set('w', 'W').keys()).toEqual(['2', '10', 'x', 'y', 'z', 'w']);
    expect(map.delete('missing')).toBe(map);
  });

  test('works across chunk borders of a large map', () => {
    const map = KeyedMap.from(Array.from({ length: 300 }, (_, i) => [`k${i}`, i] as const));
    const without = map.delete('k64');
    expect(without.keys()).toEqual(map.keys().filter((key) => key !== 'k64'));
    expect(without.get('k65')).toBe(65);
    expect(without.set('k300', 300).get('k300')).toBe(300);
  });
});

describe('removeResponse', () => {
  test('takes the one response and leaves its target node', () => {
    const file = hubDocument();
    const after = removeResponse(file, 'root', 'r1');
    expect(after.tree.get('root')?.options.map((o) => o.id)).toEqual(['r2']);
    expect(after.tree.get('a')).toBe(file.tree.get('a'));
    expect(after.tree.keys()).toEqual(file.tree.keys());
    expect(ruleBreaks(after)).toEqual([]);
  });

  test.each([
    ['missing node', 'nowhere', 'r1'],
    ['missing response', 'root', 'a1'],
  ])('%s changes nothing', (_case, nodeId, optionId) => {
    const file = hubDocument();
    expect(removeResponse(file, nodeId, optionId)).toBe(file);
  });
});

describe('deleteNode', () => {
  test('removes the node and every response leading to it, and counts them', () => {
    const file = hubDocument();
    const { file: after, removedResponses } = deleteNode(file, 'b');
    expect(removedResponses).toBe(3);
    expect(after.tree.keys()).toEqual(['root', 'a', 'c']);
    expect(after.tree.get('root')?.options.map((o) => o.id)).toEqual(['r1']);
    expect(after.tree.get('a')?.options.map((o) => o.id)).toEqual(['a3']);
    // Untouched nodes are the very same values.
    expect(after.tree.get('c')).toBe(file.tree.get('c'));
    expect(after.metadata).toBe(file.metadata);
    expect(ruleBreaks(after)).toEqual([]);
  });

  test('counts a link of the node to itself', () => {
    expect(deleteNode(hubDocument(), 'a').removedResponses).toBe(2);
  });

  test('a deleted name made again is a new key at the end of the walk', () => {
    const { file } = deleteNode(hubDocument(), 'a');
    const again = addResponse(
      file,
      'c',
      (() => {
        const ids = ['a', 'resp'];
        return () => ids.shift() as string;
      })(),
    );
    expect(again.tree.keys()).toEqual(['root', 'b', 'c', 'a']);
    expect(ruleBreaks(again)).toEqual([]);
  });

  test.each(['root', 'missing'])('%s cannot be deleted', (nodeId) => {
    const file = hubDocument();
    expect(deleteNode(file, nodeId)).toEqual({ file, removedResponses: 0 });
  });
});

describe('pathWithout', () => {
  test.each([
    [['root', 'a', 'b', 'c'], 'b', ['root', 'a']],
    [['root', 'b', 'a', 'b'], 'b', ['root']],
    [['b', 'a'], 'b', ['root']],
    [['root', 'a'], 'b', ['root', 'a']],
  ])('%j without %s is %j', (history, nodeId, expected) => {
    expect(pathWithout(history, nodeId, 'root')).toEqual(expected);
  });
});

describe('moveResponse', () => {
  test.each([
    ['a2', -1, ['a2', 'a1', 'a3']],
    ['a2', 1, ['a1', 'a3', 'a2']],
    ['a1', 2, ['a2', 'a3', 'a1']],
  ])('%s by %i gives %j', (optionId, offset, order) => {
    const file = hubDocument();
    const after = moveResponse(file, 'a', optionId, offset);
    expect(after.tree.get('a')?.options.map((o) => o.id)).toEqual(order);
    expect(after.tree.get('root')).toBe(file.tree.get('root'));
  });

  test.each([
    ['a1', -1],
    ['a3', 1],
    ['a2', 0],
    ['r1', 1],
  ])('%s by %i stays', (optionId, offset) => {
    const file = hubDocument();
    expect(moveResponse(file, 'a', optionId, offset)).toBe(file);
  });
});
