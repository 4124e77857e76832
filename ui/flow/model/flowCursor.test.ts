import { describe, expect, test } from 'vitest';
import { cursorAnnouncement, moveCursor, type CursorMove, type FlowCursor } from './flowCursor.ts';
import { fakeTree } from './flowTestData.ts';
import { layoutDialogueFlow } from './layoutDialogueFlow.ts';

// root -> A, B, C; A -> D; C -> D (a second way to D) and to a missing node first.
const layout = layoutDialogueFlow(
  fakeTree({ root: ['A', 'B', 'C'], A: ['D'], B: [], C: ['ghost', 'D', 'root'], D: [] }),
  'root',
);
const at = (id: string, trail: string[] = []): FlowCursor => ({ id, trail });

describe('moveCursor', () => {
  test.each<[string, FlowCursor, CursorMove, FlowCursor]>([
    ['right: the first response', at('root'), 'right', at('A', ['root'])],
    [
      'right: the first response that has a box',
      at('C', ['root']),
      'right',
      at('D', ['root', 'C']),
    ],
    ['right from a box without responses stays', at('B', ['root']), 'right', at('B', ['root'])],
    ['down: the next response of the same node', at('A', ['root']), 'down', at('B', ['root'])],
    ['up: the previous one', at('C', ['root']), 'up', at('B', ['root'])],
    ['up from the first stays', at('A', ['root']), 'up', at('A', ['root'])],
    ['down from the last stays', at('C', ['root']), 'down', at('C', ['root'])],
    ['left: back the way it came', at('D', ['root', 'C']), 'left', at('C', ['root'])],
    ['left without a way: the node that placed the box', at('D'), 'left', at('A')],
    // D reached through C: its siblings are C's responses (root after D).
    [
      'down among the responses of the node it came from',
      at('D', ['root', 'C']),
      'down',
      at('root', ['root', 'C']),
    ],
    ['left from the root stays', at('root'), 'left', at('root')],
  ])('%s', (_name, cursor, move, expected) => {
    expect(moveCursor(layout, cursor, move)).toEqual(expected);
  });

  test('a walk right, down and back left returns where it started', () => {
    let cursor = at('root');
    for (const move of ['right', 'down', 'down', 'left'] as const)
      cursor = moveCursor(layout, cursor, move);
    expect(cursor).toEqual(at('root'));
  });
});

describe('cursorAnnouncement', () => {
  test('says the speaker, the line preview, the id and the number of responses', () => {
    expect(cursorAnnouncement(layout, 'C', 'Warden')).toBe('Warden: Line of C, ID: C, 3 responses');
    expect(cursorAnnouncement(layout, 'C', 'Warden', true)).toBe(
      'Warden: Line of C, ID: C, 3 responses, has problems',
    );
    expect(cursorAnnouncement(layout, 'A', '???')).toBe('???: Line of A, ID: A, 1 response');
  });
});
