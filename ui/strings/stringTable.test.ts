import { describe, expect, test } from 'vitest';
import { runSteps } from '../document/steps.ts';
import { fakeFile, fakeNode, fakeOption } from '../document/testDocuments.ts';
import { parseResponseStringId, stringRowsInSteps, stringTableInSteps } from './stringTable.ts';

// Walk order is not play order: "b" comes first in the map, the root second.
const conversation = fakeFile(
  [
    fakeNode('b', {
      line: 'Then go.',
      options: [fakeOption({ playertext: 'Bye 👋', linkto: 'root', notes: 'leaving' })],
    }),
    fakeNode('root', {
      line: 'Halt!',
      notes: 'gruff',
      options: [
        fakeOption({ playertext: 'Let me pass.', linkto: 'b' }),
        fakeOption({ playertext: 'Please?', linkto: 'b' }),
      ],
    }),
  ],
  'root',
  [['NPCName', 'Guard']],
);

describe('string rows', () => {
  test('come in walk order, each line followed by its responses, with context and notes', () => {
    expect(runSteps(stringRowsInSteps(conversation))).toEqual([
      {
        id: 'b',
        kind: 'line',
        speaker: 'Guard',
        text: 'Then go.',
        notes: '',
        context: 'Let me pass.',
        length: 8,
      },
      {
        id: 'b#1',
        kind: 'response',
        speaker: 'Player',
        text: 'Bye 👋',
        notes: 'leaving',
        context: 'Then go.',
        length: 5,
      },
      {
        id: 'root',
        kind: 'line',
        speaker: 'Guard',
        text: 'Halt!',
        notes: 'gruff',
        context: '',
        length: 5,
      },
      {
        id: 'root#1',
        kind: 'response',
        speaker: 'Player',
        text: 'Let me pass.',
        notes: '',
        context: 'Halt!',
        length: 12,
      },
      {
        id: 'root#2',
        kind: 'response',
        speaker: 'Player',
        text: 'Please?',
        notes: '',
        context: 'Halt!',
        length: 7,
      },
    ]);
  });

  test('a line no response leads to has no context, and a speaker without a name is "NPC"', () => {
    const file = fakeFile([fakeNode('root'), fakeNode('alone')], 'root', []);
    expect(runSteps(stringRowsInSteps(file)).map((row) => [row.speaker, row.context])).toEqual([
      ['NPC', ''],
      ['NPC', ''],
    ]);
  });

  test('the file holds the columns in order and an empty translation', () => {
    const text = runSteps(stringTableInSteps(conversation));
    expect(text.split('\r\n').slice(0, 2)).toEqual([
      '\ufeffid,kind,speaker,text,translation,notes,context,length',
      'b,line,Guard,Then go.,,,Let me pass.,8',
    ]);
  });
});

describe('response ids', () => {
  test.each([
    ['root#2', { nodeId: 'root', index: 1 }],
    ['a#1#3', { nodeId: 'a#1', index: 2 }],
    ['#1', { nodeId: '', index: 0 }],
    ['root', undefined],
    ['root#0', undefined],
    ['root#01', undefined],
    ['root#x', undefined],
  ])('%j is taken apart at its last "#"', (id, place) => {
    expect(parseResponseStringId(id)).toEqual(place);
  });
});
