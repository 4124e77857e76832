import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, test } from 'vitest';
import { FlowBox } from './FlowBox.tsx';
import { buildFlowChart } from '../model/flowChart.ts';
import { fakeTree } from '../model/flowTestData.ts';
import { layoutDialogueFlow } from '../model/layoutDialogueFlow.ts';
import { OverviewMarks } from './OverviewMarks.tsx';

const box = (problem?: boolean) =>
  renderToStaticMarkup(
    createElement(FlowBox, {
      id: 'gate',
      x: 0,
      y: 0,
      line: 'Halt.',
      speaker: 'Guard',
      textShown: true,
      current: false,
      problem,
      onNodeClick: () => undefined,
    }),
  );

describe('a box with problems', () => {
  test('is marked for the style sheet and says so in its name', () => {
    expect(box(true)).toContain('class="flow-node flow-problem"');
    expect(box(true)).toContain('aria-label="Guard Halt. ID: gate, has problems"');
  });

  test('without the mark, the box is as it always was', () => {
    expect(box()).toContain('class="flow-node"');
    expect(box()).toContain('aria-label="Guard Halt. ID: gate"');
    expect(box(false)).toBe(box());
  });
});

describe('the overview marks', () => {
  const layout = buildFlowChart(
    layoutDialogueFlow(fakeTree({ root: ['A', 'B'], A: [], B: [] }), 'root'),
  ).layout;
  const marks = (problemIds?: ReadonlySet<string>) =>
    renderToStaticMarkup(
      createElement(OverviewMarks, { layout, scale: 0.01, currentId: 'A', problemIds }),
    );

  test('a ring 8 pixels round the current node, and one round each node with problems', () => {
    // A's box spans 300..500 across, its centre 75 up; 8 pixels at 0.01 are 800 units.
    expect(marks()).toBe('<circle class="flow-current-ring" cx="400" cy="-75" r="800"></circle>');
    const both = marks(new Set(['B', 'ghost']));
    expect(both).toBe(
      '<circle class="flow-problem-ring" cx="400" cy="75" r="800"></circle>' +
        '<circle class="flow-current-ring" cx="400" cy="-75" r="800"></circle>',
    );
  });
});
