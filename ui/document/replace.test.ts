import { describe, expect, test } from 'vitest';
import { countMatches, replaceAll, replaceNext } from './replace.ts';
import { fakeFile, fakeNode, fakeOption, ruleBreaks } from './testDocuments.ts';

const file = fakeFile([
  fakeNode('root', {
    line: 'The Gate is shut. gate!',
    notes: 'gate notes',
    options: [
      fakeOption({ id: 'r1', playertext: 'Open the gate', linkto: 'gate', notes: 'GATE' }),
      fakeOption({ id: 'r2', playertext: 'Leave', linkto: 'gate', reaction: 'gate' }),
    ],
  }),
  fakeNode('gate', { line: 'Creak.' }),
  fakeNode('tower', { line: 'The gate (a.k.a. door) $& [x]' }),
]);

describe('replaceAll', () => {
  test('case-insensitive: lines, player texts and notes; never names, links or reactions', () => {
    const { file: after, count } = replaceAll(file, {
      find: 'gate',
      replacement: 'door',
      caseSensitive: false,
    });
    expect(count).toBe(6);
    const root = after.tree.get('root');
    expect(root?.line).toBe('The door is shut. door!');
    expect(root?.notes).toBe('door notes');
    expect(root?.options.map((o) => [o.playertext, o.linkto, o.notes, o.reaction])).toEqual([
      ['Open the door', 'gate', 'door', 'REACTION_NEUTRAL'],
      ['Leave', 'gate', '', 'gate'],
    ]);
    expect(after.tree.keys()).toEqual(['root', 'gate', 'tower']);
    expect(after.tree.get('gate')).toBe(file.tree.get('gate'));
    expect(root?.options[1]).toBe(file.tree.get('root')?.options[1]);
    expect(ruleBreaks(after)).toEqual([]);
  });

  test('case-sensitive finds only the exact text', () => {
    expect(countMatches(file, { find: 'Gate', replacement: '', caseSensitive: true })).toBe(1);
    expect(countMatches(file, { find: 'GATE', replacement: '', caseSensitive: false })).toBe(6);
  });

  test('pattern characters are plain text, in the search and in the replacement', () => {
    const { file: after, count } = replaceAll(file, {
      find: '(a.k.a. door) $& [x]',
      replacement: '$1 $&',
      caseSensitive: true,
    });
    expect(count).toBe(1);
    expect(after.tree.get('tower')?.line).toBe('The gate $1 $&');
  });

  test.each(['', 'absent'])('%j changes nothing', (find) => {
    const result = replaceAll(file, { find, replacement: 'x', caseSensitive: false });
    expect(result.file).toBe(file);
    expect(result.count).toBe(0);
  });
});

describe('replaceNext', () => {
  const replace = { find: 'gate', replacement: 'door', caseSensitive: false } as const;

  test('changes the first place from the given node on, and says where', () => {
    const first = replaceNext(file, replace, 'root');
    expect(first.count).toBe(1);
    expect(first.nodeId).toBe('root');
    expect(first.file.tree.get('root')?.line).toBe('The door is shut. gate!');
    const fromTower = replaceNext(file, replace, 'tower');
    expect(fromTower.nodeId).toBe('tower');
    expect(fromTower.file.tree.get('tower')?.line).toBe('The door (a.k.a. door) $& [x]');
  });

  test('goes round past the last node', () => {
    const onlyRoot = replaceNext(file, { ...replace, find: 'shut' }, 'gate');
    expect(onlyRoot.nodeId).toBe('root');
  });

  test('one at a time reaches every place', () => {
    let current = file;
    let steps = 0;
    for (;;) {
      const next = replaceNext(current, replace, 'root');
      if (next.count === 0) break;
      current = next.file;
      steps++;
    }
    expect(steps).toBe(6);
    expect(current).toEqual(replaceAll(file, replace).file);
  });
});
