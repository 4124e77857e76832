import { describe, expect, test, vi } from 'vitest';
import {
  DEFAULT_DIALOGUE,
  KeyedMap,
  updateNodeField,
  type DialogueNode,
} from '../../document/index.ts';
import {
  buildFlowChart,
  buildFlowChartInSteps,
  createFlowChartCache,
  GROUP_SIZE,
} from './flowChart.ts';
import { fakeNode, fakeTree } from './flowTestData.ts';
import { layoutDialogueFlow } from './layoutDialogueFlow.ts';

describe('buildFlowChart', () => {
  test('draws edges between boxes in walk order and skips edges to missing nodes', () => {
    const tree = fakeTree({ root: ['A', 'ghost', 'B', 'root'], A: ['B'], B: [] });
    const chart = buildFlowChart(layoutDialogueFlow(tree, 'root'));
    expect(chart.edgeGroups.flat()).toEqual([
      { x1: 200, y1: 0, x2: 300, y2: 0 }, // root-A
      { x1: 500, y1: 0, x2: 600, y2: 0 }, // A-B, B in column 2
      { x1: 200, y1: 0, x2: 600, y2: 0 }, // root-B
      { x1: 200, y1: 0, x2: 0, y2: 0 }, // root-root
    ]);
    expect(chart.viewBox).toBe('-25 -75 850 150');
  });

  test('an empty layout gives an empty chart', () => {
    const chart = buildFlowChart(layoutDialogueFlow(fakeTree({ root: [] }), 'missing'));
    expect(chart.boxGroups).toEqual([]);
    expect(chart.edgeGroups).toEqual([]);
  });

  test('boxes come in groups that keep placing order', () => {
    const size = GROUP_SIZE * 2 + 5;
    const chart = buildFlowChart(layoutDialogueFlow(wideTree(size), 'root'));
    expect(chart.boxGroups.map((group) => group.length)).toEqual([GROUP_SIZE, GROUP_SIZE, 6]);
    expect(chart.boxGroups.flat().map((node) => node.id)).toEqual(
      chart.layout.nodes.map((node) => node.id),
    );
  });
});

/** A root with `leaves` responses, each to a node of its own. */
function wideTree(leaves: number) {
  const ids = Array.from({ length: leaves }, (_, i) => `leaf${i}`);
  const pairs: [string, DialogueNode][] = [['root', fakeNode('root', ids)]];
  for (const id of ids) pairs.push([id, fakeNode(id)]);
  return KeyedMap.from(pairs);
}

describe('createFlowChartCache', () => {
  const file = { ...DEFAULT_DIALOGUE, tree: wideTree(GROUP_SIZE * 3) };

  test('lays out again only for a new node map or root', () => {
    const layOut = vi.fn(layoutDialogueFlow);
    const chartFor = createFlowChartCache(layOut);
    const first = chartFor(file.tree, 'root');
    // What a change of the current node or the speaker does: the same map and root again.
    expect(chartFor(file.tree, 'root')).toBe(first);
    expect(layOut).toHaveBeenCalledTimes(1);

    const edited = updateNodeField(file, 'leaf3', 'line', 'typed');
    expect(chartFor(edited.tree, 'root')).not.toBe(first);
    expect(layOut).toHaveBeenCalledTimes(2);

    chartFor(edited.tree, 'leaf3');
    expect(layOut).toHaveBeenCalledTimes(3);
  });

  test('a chart made beforehand is taken as it is for its own tree, and relinked to a later one', () => {
    const made = buildFlowChart(layoutDialogueFlow(file.tree, 'root'));
    const layOut = vi.fn(layoutDialogueFlow);
    expect(createFlowChartCache(layOut)(file.tree, 'root', made)).toBe(made);
    expect(layOut).not.toHaveBeenCalled();

    const edited = updateNodeField(file, 'leaf3', 'line', 'typed meanwhile');
    const chart = createFlowChartCache(layOut)(edited.tree, 'root', made);
    // Relinked to the tree in hand: the typed line shows, every other box is the one made.
    expect(chart.layout.nodes[4]!.data.line).toBe('typed meanwhile');
    expect(chart.layout.nodes.filter((node, i) => node !== made.layout.nodes[i])).toHaveLength(1);
    expect(chart.layout.edgeEnds).toBe(made.layout.edgeEnds);
    expect(chart.edgeGroups).toBe(made.edgeGroups);
  });

  test('built in steps, pausing now and then, it is the same chart', () => {
    const layout = layoutDialogueFlow(wideTree(10_000), 'root');
    const steps = buildFlowChartInSteps(layout);
    let pauses = 0;
    let step = steps.next();
    for (; step.done !== true; step = steps.next()) pauses++;
    expect(pauses).toBeGreaterThan(2);
    expect(step.value).toEqual(buildFlowChart(layout));
  });

  test('a typed character renews one box group and no edge group', () => {
    const chartFor = createFlowChartCache();
    const before = chartFor(file.tree, 'root');
    // leaf70 is the 72nd box: in the second group.
    const after = chartFor(updateNodeField(file, 'leaf70', 'line', 'typed').tree, 'root');
    expect(after.boxGroups.map((group, i) => group === before.boxGroups[i])).toEqual([
      true,
      false,
      true,
      true,
    ]);
    expect(after.edgeGroups.every((group, i) => group === before.edgeGroups[i])).toBe(true);
    const renewed = after.boxGroups[1]!.filter((node, i) => node !== before.boxGroups[1]![i]);
    expect(renewed.map((node) => node.id)).toEqual(['leaf70']);
  });

  test('an edit that moves boxes renews the edges that moved with them', () => {
    const chartFor = createFlowChartCache();
    const small = fakeTree({ root: ['A', 'B'], A: [], B: [], C: [] });
    const before = chartFor(small, 'root');
    const linked = small.set('A', fakeNode('A', ['C']));
    const after = chartFor(linked, 'root');
    // C joins column 2; A and B keep their places, so root-A and root-B stay.
    const beforeEdges = before.edgeGroups.flat();
    const afterEdges = after.edgeGroups.flat();
    expect(afterEdges).toEqual([
      { x1: 200, y1: 0, x2: 300, y2: -75 },
      { x1: 500, y1: -75, x2: 600, y2: 0 },
      { x1: 200, y1: 0, x2: 300, y2: 75 },
    ]);
    expect(afterEdges[0]).toBe(beforeEdges[0]);
    expect(afterEdges[1]).not.toBe(beforeEdges[1]);
  });
});
