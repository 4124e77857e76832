import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { KeyedMap } from './keyedMap.ts';
import type { DialogueNode } from './model.ts';
import { createNodeSearch, nodeSearchIndex, queryWords, searchNodes } from './nodeSearch.ts';
import { fakeNode } from './testDocuments.ts';

const treeOf = (nodes: DialogueNode[]) =>
  KeyedMap.from(nodes.map((node) => [node.id, node] as const));

const tree = treeOf([
  fakeNode('gate_end', { line: 'You may pass.' }),
  fakeNode('gate', { line: 'Halt! Who goes there?' }),
  fakeNode('root', { line: 'The GATE is shut.' }),
  fakeNode('10', { line: 'Ten coins, stranger.' }),
  fakeNode('bribe', { line: 'Coins talk.\nSo do you.' }),
]);
const index = nodeSearchIndex(tree);
const idsOf = (places: readonly number[]) => places.map((place) => index.ids[place]);

describe('searchNodes', () => {
  test.each([
    // Walk order: "10" first (numeric), then the others as stored.
    ['', ['10', 'gate_end', 'gate', 'root', 'bribe']],
    ['   ', ['10', 'gate_end', 'gate', 'root', 'bribe']],
    // The id itself, then ids that begin with it, then lines.
    ['gate', ['gate', 'gate_end', 'root']],
    ['GATE', ['gate', 'gate_end', 'root']],
    ['coins', ['10', 'bribe']],
    // Every word must be found, in the id or the line.
    ['coins talk', ['bribe']],
    ['gate pass', ['gate_end']],
    ['so do', ['bribe']],
    ['nowhere', []],
    ['_end', ['gate_end']],
  ])('%j finds %j', (query, ids) => {
    expect(idsOf(searchNodes(index, query))).toEqual(ids);
  });

  test('the index is built once per tree', () => {
    expect(nodeSearchIndex(tree)).toBe(index);
    expect(nodeSearchIndex(tree.set('x', fakeNode('x')))).not.toBe(index);
  });

  test('queryWords splits at white space and ignores case', () => {
    expect(queryWords('  Old\tMAN  ')).toEqual(['old', 'man']);
  });
});

describe('createNodeSearch', () => {
  test('typing on, deleting and retyping gives what a fresh search gives', () => {
    const words = ['a', 'b', 'ab', 'ba', 'x', ' ', 'A'];
    const nodes = fc.uniqueArray(
      fc.record({
        id: fc.string({ unit: fc.constantFrom('a', 'b', 'x', '1') }),
        line: fc.string({ unit: fc.constantFrom('a', 'b', 'x', ' ', 'A', 'B') }),
      }),
      { selector: (node) => node.id, maxLength: 30 },
    );
    const queries = fc.array(fc.array(fc.constantFrom(...words), { maxLength: 5 }), {
      maxLength: 10,
    });
    fc.assert(
      fc.property(nodes, queries, (plain, typed) => {
        const searched = nodeSearchIndex(
          treeOf(plain.map(({ id, line }) => fakeNode(id, { line }))),
        );
        const search = createNodeSearch(searched);
        for (const pieces of typed) {
          // Every prefix, as typed one piece after the other.
          for (let n = 0; n <= pieces.length; n++) {
            const query = pieces.slice(0, n).join('');
            expect(search(query)).toEqual(searchNodes(searched, query));
          }
        }
      }),
    );
  });
});
