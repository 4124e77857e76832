import { expect, test } from 'vitest';
import { linkResponse } from './links.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';
import { contentOf, fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

const sample = () =>
  fakeFile([
    fakeNode('root', { options: [fakeOption({ id: 'a', linkto: 'left' })] }),
    fakeNode('left'),
    fakeNode('end'),
  ]);

test('adds a response to an existing node and no node', () => {
  const before = sample();
  const after = linkResponse(before, 'left', 'end', () => 'r_new');
  expect(after.tree.keys()).toEqual(before.tree.keys());
  expect(after.tree.get('left')?.options).toEqual([
    {
      id: 'r_new',
      playertext: 'New player response...',
      linkto: 'end',
      intcheck: 4,
      reaction: 'REACTION_NEUTRAL',
      notes: '',
    },
  ]);
  expect(after.tree.get('root')).toBe(before.tree.get('root'));
  expect(after.tree.get('end')).toBe(before.tree.get('end'));
  expect(after.metadata).toBe(before.metadata);
  expect(before.tree.get('left')?.options).toEqual([]);
});

test('appends after the responses already there, which stay the same values', () => {
  const before = sample();
  const after = linkResponse(before, 'root', 'root', () => 'self');
  const options = after.tree.get('root')?.options ?? [];
  expect(options.map((option) => option.linkto)).toEqual(['left', 'root']);
  expect(options[0]).toBe(before.tree.get('root')?.options[0]);
});

test.each([
  ['a missing node', 'nowhere', 'end'],
  ['a missing target', 'root', 'nowhere'],
])('%s: the same document', (_name, nodeId, targetId) => {
  const before = sample();
  expect(linkResponse(before, nodeId, targetId)).toBe(before);
});

test('two branches that meet again survive export and import', () => {
  let file = linkResponse(sample(), 'root', 'end');
  file = linkResponse(file, 'left', 'end');
  const back = parseDialogueScript(writeDialogueScript(file), { warn: () => {} });
  expect(contentOf(back)).toEqual(contentOf(file));
  expect(back.tree.size).toBe(3);
});
