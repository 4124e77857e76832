import { expect, test } from 'vitest';
import { addResponse, updateNodeField } from './edits.ts';
import { DEFAULT_DIALOGUE, getNode, newDefaultDialogue, nodeCount, walkNodeIds } from './model.ts';
import { contentOf } from './testDocuments.ts';

const DEFAULT_CONTENT = {
  metadata: [['NPCName', 'Narrator']],
  rootId: 'root',
  tree: [
    {
      key: 'root',
      id: 'root',
      line: 'A new story begins...',
      notes: '',
      is_wtg: false,
      options: [],
    },
  ],
};

test('the default document', () => {
  expect(contentOf(DEFAULT_DIALOGUE)).toEqual(DEFAULT_CONTENT);
  expect(nodeCount(DEFAULT_DIALOGUE)).toBe(1);
  expect(getNode(DEFAULT_DIALOGUE, 'root')?.line).toBe('A new story begins...');
  expect(getNode(DEFAULT_DIALOGUE, 'Root')).toBeUndefined();
  expect(DEFAULT_DIALOGUE.metadata.has('Location')).toBe(false);
});

test('editing after New leaves the default document as it was, and New gives it again', () => {
  const first = newDefaultDialogue();
  expect(first).not.toBe(DEFAULT_DIALOGUE);
  const edited = addResponse(updateNodeField(first, 'root', 'line', 'Changed.'), 'root');
  expect(contentOf(DEFAULT_DIALOGUE)).toEqual(DEFAULT_CONTENT);
  expect(contentOf(first)).toEqual(DEFAULT_CONTENT);
  expect(contentOf(newDefaultDialogue())).toEqual(DEFAULT_CONTENT);
  expect(nodeCount(edited)).toBe(2);
});

test('a response added to the root walks after it', () => {
  const file = addResponse(newDefaultDialogue(), 'root');
  const [root, added] = walkNodeIds(file);
  expect(root).toBe('root');
  expect(added).toMatch(/^id_/);
  expect(getNode(file, 'root')?.options[0]?.linkto).toBe(added);
});
