import { describe, expect, test } from 'vitest';
import { branchScript, readBranch } from '../../document/index.ts';
import { fakeFile, fakeNode, fakeOption, ruleBreaks } from '../../document/testDocuments.ts';
import { INITIAL_APP_STATE, appReducer, type AppAction, type AppState } from './appState.ts';

// root -> a -> b -> c; root -> c.
const file = fakeFile([
  fakeNode('root', {
    options: [fakeOption({ id: 'r1', linkto: 'a' }), fakeOption({ id: 'r2', linkto: 'c' })],
  }),
  fakeNode('a', { line: 'The gate.', options: [fakeOption({ id: 'a1', linkto: 'b' })] }),
  fakeNode('b', { line: 'A gate!', options: [fakeOption({ id: 'b1', linkto: 'c' })] }),
  fakeNode('c', { line: 'gate' }),
]);

function at(...history: string[]): AppState {
  return { ...INITIAL_APP_STATE, view: 'editor', file, history, opened: 1 };
}

const run = (state: AppState, action: AppAction) => appReducer(state, action);

describe('document operations in the application state', () => {
  test.each([
    [['root', 'a', 'b'], 'b', ['root', 'a']],
    [['root', 'a', 'b', 'c'], 'a', ['root']],
    [['b'], 'b', ['root']],
    [['root', 'c'], 'b', ['root', 'c']],
  ])('deleting from path %j node %s leaves %j', (history, nodeId, path) => {
    const after = run(at(...history), { type: 'deleteNode', nodeId });
    expect(after.history).toEqual(path);
    expect(after.file.tree.has(nodeId)).toBe(false);
    expect(ruleBreaks(after.file)).toEqual([]);
  });

  test('a delete worked out beforehand is taken only while its document is still in hand', () => {
    const state = at('root', 'a', 'b');
    const made = run(state, { type: 'deleteNode', nodeId: 'b' }).file;
    const prepared = { from: file, file: made };
    expect(run(state, { type: 'deleteNode', nodeId: 'b', prepared }).file).toBe(made);
    const typed = { ...state, file: { ...file, metadata: file.metadata.set('NPCName', 'Other') } };
    const redone = run(typed, { type: 'deleteNode', nodeId: 'b', prepared });
    expect(redone.file.metadata.get('NPCName')).toBe('Other');
    expect(redone.file.tree.has('b')).toBe(false);
    expect(redone.history).toEqual(['root', 'a']);
  });

  test('the root is not deleted, and a refused operation returns the state itself', () => {
    const state = at('root');
    expect(run(state, { type: 'deleteNode', nodeId: 'root' })).toBe(state);
    expect(run(state, { type: 'removeResponse', nodeId: 'root', optionId: 'zz' })).toBe(state);
    expect(run(state, { type: 'moveResponse', nodeId: 'root', optionId: 'r1', offset: -1 })).toBe(
      state,
    );
  });

  test('remove and move change the document once and keep the path', () => {
    const state = at('root', 'a');
    const moved = run(state, { type: 'moveResponse', nodeId: 'root', optionId: 'r2', offset: -1 });
    expect(moved.file.tree.get('root')?.options.map((o) => o.id)).toEqual(['r2', 'r1']);
    expect(moved.history).toBe(state.history);
    const removed = run(moved, { type: 'removeResponse', nodeId: 'root', optionId: 'r1' });
    expect(removed.file.tree.get('root')?.options.map((o) => o.id)).toEqual(['r2']);
    expect(removed.file.tree.get('a')).toBe(file.tree.get('a'));
  });

  test.each([
    [['root', 'a', 'b'], 'a', ['root', 'a', 'b copy']],
    [['root'], 'root', ['root', 'root copy']],
  ])(
    'duplicating on path %j: the node %s reaches the copy, the path goes to it',
    (history, from, path) => {
      const after = run(at(...history), {
        type: 'duplicateNode',
        nodeId: history.at(-1) as string,
      });
      expect(after.history).toEqual(path);
      const copyId = path.at(-1) as string;
      expect(after.file.tree.get(from)?.options.at(-1)?.linkto).toBe(copyId);
      expect(ruleBreaks(after.file)).toEqual([]);
    },
  );

  test('a paste adds the branch under the current node', () => {
    const read = readBranch(branchScript(file, 'b'));
    if (!('branch' in read)) throw new Error(read.error);
    const after = run(at('root', 'c'), { type: 'pasteBranch', nodeId: 'c', branch: read.branch });
    expect(after.file.tree.get('c')?.options.map((o) => o.linkto)).toEqual(['b copy']);
    expect(after.file.tree.get('b copy')?.options.map((o) => o.linkto)).toEqual(['c']);
    expect(ruleBreaks(after.file)).toEqual([]);
  });

  test('a paste worked out beforehand is taken only while its document is still in hand', () => {
    const read = readBranch(branchScript(file, 'b'));
    if (!('branch' in read)) throw new Error(read.error);
    const state = at('root');
    const made = run(state, { type: 'pasteBranch', nodeId: 'root', branch: read.branch }).file;
    const prepared = { from: file, file: made };
    const taken = run(state, {
      type: 'pasteBranch',
      nodeId: 'root',
      branch: read.branch,
      prepared,
    });
    expect(taken.file).toBe(made);
    // The writer typed meanwhile: the paste is made again on the latest document.
    const typed = { ...state, file: { ...file, metadata: file.metadata.set('NPCName', 'Other') } };
    const redone = run(typed, {
      type: 'pasteBranch',
      nodeId: 'root',
      branch: read.branch,
      prepared,
    });
    expect(redone.file).not.toBe(made);
    expect(redone.file.metadata.get('NPCName')).toBe('Other');
    expect(redone.file.tree.get('root')?.options.at(-1)?.linkto).toBe('b copy');
  });

  test('replace one by one shows each place; all changes every place and keeps the path', () => {
    const replace = { find: 'gate', replacement: 'door', caseSensitive: false };
    const one = run(at('root', 'a'), { type: 'replaceText', replace, all: false });
    expect(one.file.tree.get('a')?.line).toBe('The door.');
    expect(one.history).toEqual(['root', 'a']);
    const next = run(one, { type: 'replaceText', replace, all: false });
    expect(next.file.tree.get('b')?.line).toBe('A door!');
    expect(next.history).toEqual(['root', 'a', 'b']);
    const all = run(at('root'), { type: 'replaceText', replace, all: true });
    expect(['a', 'b', 'c'].map((id) => all.file.tree.get(id)?.line)).toEqual([
      'The door.',
      'A door!',
      'door',
    ]);
    expect(all.history).toEqual(['root']);
    const none = at('root');
    expect(run(none, { type: 'replaceText', replace: { ...replace, find: 'zz' }, all: true })).toBe(
      none,
    );
  });
});
