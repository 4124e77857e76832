import { describe, expect, test } from 'vitest';
import fc from 'fast-check';
import {
  DEFAULT_DIALOGUE,
  KeyedMap,
  addResponse,
  updateNodeField,
  type DialogueNode,
  type NodeMap,
} from '../../document/index.ts';
import { flowViewBoxRect, viewBoxText } from './flowGeometry.ts';
import { fakeNode, fakeTree } from './flowTestData.ts';
import {
  layoutDialogueFlow,
  layoutDialogueFlowInSteps,
  type FlowEdge,
  type FlowNode,
} from './layoutDialogueFlow.ts';

const positions = (nodes: readonly FlowNode[]) => nodes.map((n) => [n.id, n.x, n.y]);
const edgeIds = (edges: readonly FlowEdge[]) => edges.map((e) => e.id);

interface LayoutCase {
  name: string;
  links: Record<string, string[]>;
  boxes: [string, number, number][];
  edges: string[];
  viewBox: string;
}

describe('layoutDialogueFlow places boxes and edges', () => {
  test.each<LayoutCase>([
    {
      name: 'the default document',
      links: { root: [] },
      boxes: [['root', 0, 0]],
      edges: [],
      viewBox: '-25 -75 250 150',
    },
    {
      name: 'a root with two leaf responses',
      links: { root: ['A', 'B'], A: [], B: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, -75],
        ['B', 300, 75],
      ],
      edges: ['root-A', 'root-B'],
      viewBox: '-25 -150 550 300',
    },
    {
      name: 'three boxes in one column',
      links: { root: ['A', 'B', 'C'], A: [], B: [], C: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, -150],
        ['B', 300, 0],
        ['C', 300, 150],
      ],
      edges: ['root-A', 'root-B', 'root-C'],
      viewBox: '-25 -225 550 450',
    },
    {
      name: 'a node in the column of its first visit, not its shortest path',
      links: { root: ['A', 'B'], A: ['B'], B: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, 0],
        ['B', 600, 0],
      ],
      edges: ['root-A', 'A-B', 'root-B'],
      viewBox: '-25 -75 850 150',
    },
    {
      name: 'a pre-order walk whose columns fill in placing order',
      links: { root: ['A', 'B'], A: ['C'], B: ['D'], C: [], D: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, -75],
        ['C', 600, -75],
        ['B', 300, 75],
        ['D', 600, 75],
      ],
      edges: ['root-A', 'A-C', 'root-B', 'B-D'],
      viewBox: '-25 -150 850 300',
    },
    {
      name: 'a link back to an earlier node',
      links: { root: ['A'], A: ['root'] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, 0],
      ],
      edges: ['root-A', 'A-root'],
      viewBox: '-25 -75 550 150',
    },
    {
      name: 'a node linking to itself',
      links: { root: ['root'] },
      boxes: [['root', 0, 0]],
      edges: ['root-root'],
      viewBox: '-25 -75 250 150',
    },
    {
      name: 'a target that names no node',
      links: { root: ['ghost', 'A'], A: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, 0],
      ],
      edges: ['root-ghost', 'root-A'],
      viewBox: '-25 -75 550 150',
    },
    {
      name: 'two responses to one target, and ids that collide through "-"',
      links: { root: ['a', 'a-b', 'a-b'], a: ['b-c'], 'a-b': ['c'], 'b-c': [], c: [] },
      boxes: [
        ['root', 0, 0],
        ['a', 300, -75],
        ['b-c', 600, -75],
        ['a-b', 300, 75],
        ['c', 600, 75],
      ],
      edges: ['root-a', 'a-b-c', 'root-a-b', 'a-b-c', 'root-a-b'],
      viewBox: '-25 -150 850 300',
    },
    {
      name: 'nodes no chain reaches',
      links: { root: ['A'], A: [], lonely: ['A'], island: [] },
      boxes: [
        ['root', 0, 0],
        ['A', 300, 0],
      ],
      edges: ['root-A'],
      viewBox: '-25 -75 550 150',
    },
  ])('$name', ({ links, boxes, edges, viewBox }) => {
    const layout = layoutDialogueFlow(fakeTree(links), 'root');
    expect(positions(layout.nodes)).toEqual(boxes);
    expect(edgeIds(layout.edges)).toEqual(edges);
    expect(viewBoxText(flowViewBoxRect(layout.nodes))).toBe(viewBox);
  });

  test('every box is 200 by 100 and carries its node', () => {
    const tree = fakeTree({ root: ['A'], A: [] });
    const layout = layoutDialogueFlow(tree, 'root');
    expect(layout.nodes).toEqual([
      { id: 'root', x: 0, y: 0, width: 200, height: 100, data: tree.get('root') },
      { id: 'A', x: 300, y: 0, width: 200, height: 100, data: tree.get('A') },
    ]);
    expect(layout.edges).toEqual([{ id: 'root-A', sourceId: 'root', targetId: 'A' }]);
  });

  test('the default document lays out as one box', () => {
    const layout = layoutDialogueFlow(DEFAULT_DIALOGUE.tree, DEFAULT_DIALOGUE.rootId);
    expect(positions(layout.nodes)).toEqual([['root', 0, 0]]);
  });

  test.each([
    ['a root id that names no node', 'nowhere'],
    ['an empty root id', ''],
    ['an absent root id', undefined],
  ])('%s gives no boxes and no edges', (_name, rootId) => {
    const layout = layoutDialogueFlow(fakeTree({ root: ['A'], A: [] }), rootId);
    expect(layout.nodes).toEqual([]);
    expect(layout.edges).toEqual([]);
  });

  test('the empty string is an ordinary node id', () => {
    const layout = layoutDialogueFlow(fakeTree({ root: [''], '': ['root'] }), 'root');
    expect(positions(layout.nodes)).toEqual([
      ['root', 0, 0],
      ['', 300, 0],
    ]);
    expect(edgeIds(layout.edges)).toEqual(['root-', '-root']);
  });
});

describe('layoutDialogueFlow on long chains', () => {
  // A correctness check on a large input, not a speed claim: a slow machine gets time.
  test('a 100,000-node chain is walked without running out of stack', { timeout: 60_000 }, () => {
    const length = 100_000;
    const pairs: [string, DialogueNode][] = [];
    for (let i = 0; i < length; i++) {
      const links = i + 1 < length ? [`n${i + 1}`] : ['n0'];
      pairs.push([`n${i}`, fakeNode(`n${i}`, links)]);
    }
    const layout = layoutDialogueFlow(KeyedMap.from(pairs), 'n0');
    expect(layout.nodes).toHaveLength(length);
    expect(layout.edges).toHaveLength(length);
    expect(layout.nodes[length - 1]).toMatchObject({ id: `n${length - 1}`, x: 29_999_700, y: 0 });
    expect(layout.edges[length - 1]!.id).toBe(`n${length - 1}-n0`);
  });

  test('laid out in steps, pausing now and then, it is the same layout', () => {
    const pairs: [string, DialogueNode][] = [];
    for (let i = 0; i < 10_000; i++) {
      pairs.push([`n${i}`, fakeNode(`n${i}`, i + 1 < 10_000 ? [`n${i + 1}`, 'n0'] : [])]);
    }
    const tree = KeyedMap.from(pairs);
    const steps = layoutDialogueFlowInSteps(tree, 'n0');
    let pauses = 0;
    let step = steps.next();
    for (; step.done !== true; step = steps.next()) pauses++;
    expect(pauses).toBeGreaterThan(3);
    const whole = layoutDialogueFlow(tree, 'n0');
    expect(positions(step.value.nodes)).toEqual(positions(whole.nodes));
    expect(step.value.edgeEnds).toEqual(whole.edgeEnds);
  });
});

/** The walk exactly as described: recursive, with edge ends found by a linear search. */
function referenceLayout(tree: NodeMap, rootId: string) {
  const visited = new Set<string>();
  const columns = new Map<number, { id: string; x: number; y: number }[]>();
  const nodes: { id: string; x: number; y: number }[] = [];
  const edges: FlowEdge[] = [];
  const visit = (id: string, column: number) => {
    if (visited.has(id)) return;
    const node = tree.get(id);
    if (node === undefined) return;
    visited.add(id);
    const box = { id, x: column * 300, y: 0 };
    if (!columns.has(column)) columns.set(column, []);
    columns.get(column)!.push(box);
    nodes.push(box);
    for (const option of node.options) {
      edges.push({ id: `${id}-${option.linkto}`, sourceId: id, targetId: option.linkto });
      visit(option.linkto, column + 1);
    }
  };
  if (tree.has(rootId)) visit(rootId, 0);
  for (const column of columns.values()) {
    const height = column.length * 100 + (column.length - 1) * 50;
    let cursor = -height / 2;
    for (const box of column) {
      box.y = cursor + 50;
      cursor += 150;
    }
  }
  const ends = edges.flatMap((edge) => {
    const source = nodes.find((n) => n.id === edge.sourceId);
    const target = nodes.find((n) => n.id === edge.targetId);
    return source && target ? [[source.x + 200, source.y, target.x, target.y]] : [];
  });
  return { nodes, edges, ends };
}

/** Random graphs over a few ids, some of them missing from the map. */
const arbitraryGraph = fc
  .array(fc.array(fc.integer({ min: 0, max: 11 }), { maxLength: 4 }), {
    minLength: 1,
    maxLength: 9,
  })
  .map((rows) =>
    KeyedMap.from(
      rows.map((targets, i): [string, DialogueNode] => [
        `n${i}`,
        fakeNode(
          `n${i}`,
          targets.map((t) => `n${t}`),
        ),
      ]),
    ),
  );

describe('layoutDialogueFlow matches the recursive walk', () => {
  test('boxes, edges and edge ends agree on random graphs', () => {
    fc.assert(
      fc.property(arbitraryGraph, (tree) => {
        const expected = referenceLayout(tree, 'n0');
        const layout = layoutDialogueFlow(tree, 'n0');
        expect(positions(layout.nodes)).toEqual(expected.nodes.map((n) => [n.id, n.x, n.y]));
        expect(layout.edges).toEqual(expected.edges);
        // Ends through the recorded positions must be what a search by id finds.
        const ends = layout.edges.flatMap((_edge, i) => {
          const target = layout.edgeEnds[2 * i + 1]!;
          if (target < 0) return [];
          const s = layout.nodes[layout.edgeEnds[2 * i]!]!;
          const t = layout.nodes[target]!;
          return [[s.x + 200, s.y, t.x, t.y]];
        });
        expect(ends).toEqual(expected.ends);
      }),
      { numRuns: 300 },
    );
  });
});

describe('layoutDialogueFlow keeps unchanged boxes', () => {
  const file = {
    ...DEFAULT_DIALOGUE,
    tree: fakeTree({ root: ['A', 'B'], A: ['C'], B: [], C: [] }),
  };

  test('an edited line replaces only its own box', () => {
    const before = layoutDialogueFlow(file.tree, 'root');
    const edited = updateNodeField(file, 'A', 'line', 'Changed');
    const after = layoutDialogueFlow(edited.tree, 'root', before);
    const kept = after.nodes.map((node, i) => node === before.nodes[i]);
    expect(kept).toEqual([true, false, true, true]);
    expect(after.nodes[1]).toMatchObject({ id: 'A', x: 300, y: -75 });
    expect(after.nodes[1]!.data.line).toBe('Changed');
  });

  test('boxes that move are replaced, boxes that stay are kept', () => {
    const before = layoutDialogueFlow(file.tree, 'root');
    const grown = addResponse(file, 'root', () => `new${Math.random()}`);
    const after = layoutDialogueFlow(grown.tree, 'root', before);
    // The root gained a response, A and B moved up in column 1, C keeps its place.
    expect(positions(after.nodes).slice(0, 4)).toEqual([
      ['root', 0, 0],
      ['A', 300, -150],
      ['C', 600, 0],
      ['B', 300, 0],
    ]);
    expect(after.nodes.slice(0, 4).map((node, i) => node === before.nodes[i])).toEqual([
      false,
      false,
      true,
      false,
    ]);
  });
});

/** One change to a node map, as the editor or a careless caller might make it. */
const arbitraryEdit = fc.oneof(
  fc.record({ kind: fc.constant('line' as const), node: fc.nat(11) }),
  fc.record({ kind: fc.constant('playertext' as const), node: fc.nat(11) }),
  fc.record({ kind: fc.constant('relink' as const), node: fc.nat(11), target: fc.nat(11) }),
  fc.record({ kind: fc.constant('add' as const), node: fc.nat(11) }),
);

function applyEdit(
  tree: NodeMap,
  edit: { kind: 'line' | 'playertext' | 'relink' | 'add'; node: number; target?: number },
): NodeMap {
  const id = `n${edit.node}`;
  const node = tree.get(id);
  if (edit.kind === 'add') return node === undefined ? tree.set(id, fakeNode(id)) : tree;
  if (node === undefined) return tree;
  if (edit.kind === 'line') return tree.set(id, { ...node, line: `${node.line}!` });
  const options = node.options.map((option, i) =>
    i !== 0
      ? option
      : edit.kind === 'playertext'
        ? { ...option, playertext: `${option.playertext}!` }
        : { ...option, linkto: `n${edit.target}` },
  );
  return tree.set(id, { ...node, options });
}

describe('layoutDialogueFlow after an edit', () => {
  test('laying out from the previous layout gives the same as a fresh layout', () => {
    fc.assert(
      fc.property(arbitraryGraph, fc.array(arbitraryEdit, { maxLength: 4 }), (tree, edits) => {
        let current = tree;
        let previous = layoutDialogueFlow(current, 'n0');
        for (const edit of edits) {
          current = applyEdit(current, edit);
          const fresh = layoutDialogueFlow(current, 'n0');
          const reused = layoutDialogueFlow(current, 'n0', previous);
          expect(reused.nodes).toEqual(fresh.nodes);
          reused.nodes.forEach((node, i) => expect(node.data).toBe(fresh.nodes[i]!.data));
          expect(reused.edges).toEqual(fresh.edges);
          expect(reused.edgeEnds).toEqual(fresh.edgeEnds);
          expect(reused.missingTargets).toEqual(fresh.missingTargets);
          expect([...reused.indexById]).toEqual([...fresh.indexById]);
          // A layout taken over names exactly the boxes that are new objects.
          if (reused.changedBoxes !== null) {
            const renewed = reused.nodes.flatMap((node, i) =>
              node === previous.nodes[i] ? [] : [i],
            );
            expect([...reused.changedBoxes.boxes].sort((a, b) => a - b)).toEqual(renewed);
            expect(reused.changedBoxes.since).toBe(previous.tree);
          }
          previous = reused;
        }
      }),
      { numRuns: 500 },
    );
  });

  test('a node that appears under a missing target id is laid out', () => {
    const before = layoutDialogueFlow(fakeTree({ root: ['ghost'] }), 'root');
    const tree = fakeTree({ root: ['ghost'], ghost: [] });
    // Only the new node differs; no placed node changed.
    const after = layoutDialogueFlow(tree.set('root', before.nodes[0]!.data), 'root', before);
    expect(positions(after.nodes)).toEqual([
      ['root', 0, 0],
      ['ghost', 300, 0],
    ]);
  });
});
