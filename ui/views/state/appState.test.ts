import { describe, expect, test } from 'vitest';
import {
  DEFAULT_DIALOGUE,
  KeyedMap,
  updateNodeField,
  type DialogueFile,
  type DialogueNode,
} from '../../document/index.ts';
import {
  INITIAL_APP_STATE,
  appReducer,
  hasUnexportedWork,
  importErrorMessage,
  type AppAction,
  type AppState,
} from './appState.ts';

function fakeNode(id: string, line = `line of ${id}`): DialogueNode {
  return { id, line, notes: '', is_wtg: false, options: [] };
}

function fakeFile(rootId: string, ...ids: string[]): DialogueFile {
  return {
    metadata: KeyedMap.from([['NPCName', 'Guard']]),
    tree: KeyedMap.from([rootId, ...ids].map((id) => [id, fakeNode(id)] as const)),
    rootId,
  };
}

const loaded = fakeFile('start', 'a', 'b');
const snapshot = fakeFile('snap', 'x');

/** A state in the middle of work: a loaded document, a path, an old error and a snapshot. */
const busy: AppState = {
  file: loaded,
  view: 'player_view',
  history: ['start', 'a', 'b'],
  importError: 'Failed to parse .npd file: earlier',
  testSnapshot: snapshot,
  opened: 3,
};

describe('start state', () => {
  test('front page, the default document, the path at "root", nothing else', () => {
    expect(INITIAL_APP_STATE).toEqual({
      file: DEFAULT_DIALOGUE,
      view: 'front_page',
      history: ['root'],
      importError: null,
      testSnapshot: null,
      opened: 0,
    });
  });
});

describe('handlers', () => {
  // Each row: the action, and the state it must leave behind when applied to `busy`.
  test.each<[string, AppAction, Partial<AppState>]>([
    [
      'imported installs the document at its own root and clears the error',
      { type: 'imported', file: fakeFile('intro', 'x') },
      {
        file: fakeFile('intro', 'x'),
        exportedFile: fakeFile('intro', 'x'),
        history: ['intro'],
        importError: null,
        view: 'editor',
        opened: 4,
      },
    ],
    [
      'importFailed keeps document and path',
      { type: 'importFailed', message: 'Failed to parse .npd file: broken' },
      { importError: 'Failed to parse .npd file: broken', view: 'front_page' },
    ],
    ['setView switches the view only', { type: 'setView', view: 'news' }, { view: 'news' }],
    [
      'test snapshots the current document',
      { type: 'test' },
      { testSnapshot: loaded, view: 'test_setup' },
    ],
    [
      'startTest plays the snapshot from the chosen node',
      { type: 'startTest', nodeId: 'x' },
      { file: snapshot, history: ['x'], testSnapshot: null, view: 'player_view' },
    ],
    [
      'cancelTest drops the snapshot',
      { type: 'cancelTest' },
      { testSnapshot: null, view: 'editor' },
    ],
    ['exitTest keeps the path the test made', { type: 'exitTest' }, { view: 'editor' }],
    [
      'nodeClick appends, even the current node again',
      { type: 'nodeClick', nodeId: 'b' },
      { history: ['start', 'a', 'b', 'b'] },
    ],
  ])('%s', (_name, action, changed) => {
    expect(appReducer(busy, action)).toEqual({ ...busy, ...changed });
  });

  test('new installs a fresh default document at "root" and keeps the snapshot', () => {
    const next = appReducer(busy, { type: 'new' });
    expect(next).toEqual({
      ...busy,
      file: DEFAULT_DIALOGUE,
      exportedFile: next.file,
      history: ['root'],
      importError: null,
      view: 'editor',
      opened: 4,
    });
    // A fresh copy: editing it must not reach the constant.
    expect(next.file).not.toBe(DEFAULT_DIALOGUE);
  });

  test('startTest without a snapshot plays the current document', () => {
    const next = appReducer({ ...busy, testSnapshot: null }, { type: 'startTest', nodeId: 'a' });
    expect(next.file).toBe(loaded);
    expect(next.history).toEqual(['a']);
  });

  test('the snapshot outlives later edits of the document', () => {
    let state = appReducer({ ...busy, view: 'editor' }, { type: 'test' });
    const edited = updateNodeField(loaded, 'start', 'line', 'changed meanwhile');
    state = appReducer(state, { type: 'setFile', update: edited });
    state = appReducer(state, { type: 'startTest', nodeId: 'start' });
    expect(state.file.tree.get('start')?.line).toBe('line of start');
  });

  test('a test taken again overwrites the snapshot left by the main menu', () => {
    let state = appReducer({ ...busy, view: 'editor', testSnapshot: null }, { type: 'test' });
    state = appReducer(state, { type: 'setView', view: 'front_page' });
    expect(state.testSnapshot).toBe(loaded);
    state = appReducer(state, { type: 'new' });
    state = appReducer(state, { type: 'test' });
    expect(state.testSnapshot).toBe(state.file);
    expect(state.testSnapshot).not.toBe(loaded);
  });
});

describe('the way back to the document in hand', () => {
  const fresh = INITIAL_APP_STATE;

  test.each<[string, AppAction, boolean]>([
    ['new', { type: 'new' }, true],
    ['a successful import', { type: 'imported', file: loaded }, true],
    ['a failed import', { type: 'importFailed', message: 'Failed to parse .npd file: x' }, false],
    ['an information page', { type: 'setView', view: 'changelog' }, false],
    ['resume itself', { type: 'resume' }, false],
  ])('after %s at first start: opened = %s', (_name, action, opened) => {
    expect(appReducer(fresh, action).opened > 0).toBe(opened);
  });

  test('resume before anything was opened changes nothing', () => {
    expect(appReducer(fresh, { type: 'resume' })).toBe(fresh);
    const refused = appReducer(fresh, { type: 'importFailed', message: 'no' });
    expect(appReducer(refused, { type: 'resume' })).toBe(refused);
  });

  // Every way of leaving the editor, each followed by resume.
  const opened: AppState = { ...busy, view: 'editor', importError: null, testSnapshot: null };
  test.each<[string, AppAction[]]>([
    ['the main menu', [{ type: 'setView', view: 'front_page' }]],
    ['a failed load', [{ type: 'importFailed', message: 'Failed to parse .npd file: png' }]],
    [
      'an information page and its back button',
      [
        { type: 'setView', view: 'front_page' },
        { type: 'setView', view: 'downloads' },
        { type: 'setView', view: 'front_page' },
      ],
    ],
    [
      'the main menu from a test run',
      [
        { type: 'test' },
        { type: 'startTest', nodeId: 'a' },
        { type: 'setView', view: 'front_page' },
      ],
    ],
  ])('after %s, resume shows the editor on the same document and path', (_name, actions) => {
    const left = actions.reduce(appReducer, opened);
    const resumed = appReducer(left, { type: 'resume' });
    expect(resumed).toEqual({ ...left, view: 'editor' });
    expect(resumed.file).toBe(left.file);
    expect(resumed.history).toBe(left.history);
  });

  test('a failed load keeps its message on return, and resume keeps it for the menu', () => {
    let state = appReducer(opened, {
      type: 'importFailed',
      message: 'Failed to parse .npd file: bin',
    });
    state = appReducer(state, { type: 'resume' });
    expect(state.view).toBe('editor');
    expect(state.file).toBe(loaded);
    expect(state.history).toEqual(['start', 'a', 'b']);
    expect(state.importError).toBe('Failed to parse .npd file: bin');
  });

  test('no later action takes the way back away', () => {
    const actions: AppAction[] = [
      { type: 'importFailed', message: 'Failed to parse .npd file: x' },
      { type: 'setView', view: 'news' },
      { type: 'resume' },
      { type: 'test' },
      { type: 'cancelTest' },
      { type: 'test' },
      { type: 'startTest', nodeId: 'a' },
      { type: 'exitTest' },
      { type: 'nodeClick', nodeId: 'b' },
      { type: 'setFile', update: (file) => file },
      { type: 'setHistory', update: ['a'] },
      { type: 'new' },
      { type: 'imported', file: snapshot },
    ];
    let state = appReducer(INITIAL_APP_STATE, { type: 'new' });
    for (const action of actions) {
      state = appReducer(state, action);
      expect(state.opened > 0, action.type).toBe(true);
    }
  });
});

describe('setters apply functions to the latest value', () => {
  test('two queued document edits both survive', () => {
    const first = (file: DialogueFile) => updateNodeField(file, 'a', 'line', 'first');
    const second = (file: DialogueFile) => updateNodeField(file, 'b', 'line', 'second');
    let state = appReducer(busy, { type: 'setFile', update: first });
    state = appReducer(state, { type: 'setFile', update: second });
    expect(state.file.tree.get('a')?.line).toBe('first');
    expect(state.file.tree.get('b')?.line).toBe('second');
  });

  test('path steps queued one after another all land', () => {
    const step = (id: string) => (path: readonly string[]) => [...path, id];
    let state = appReducer(busy, { type: 'setHistory', update: step('a') });
    state = appReducer(state, { type: 'setHistory', update: step('start') });
    expect(state.history).toEqual(['start', 'a', 'b', 'a', 'start']);
  });

  const editing: AppState = { ...busy, view: 'editor' };
  test.each<[string, AppAction]>([
    ['an edit that changes nothing', { type: 'setFile', update: (file) => file }],
    ['the same path', { type: 'setHistory', update: (path) => path }],
    ['the view already shown', { type: 'setView', view: 'editor' }],
    ['exit while the editor is shown', { type: 'exitTest' }],
  ])('%s keeps the very same state (no redraw)', (_name, action) => {
    expect(appReducer(editing, action)).toBe(editing);
  });
});

describe('import failure message', () => {
  test.each<[string, unknown, string]>([
    [
      'the reader message',
      new Error('Invalid or empty NPD file: No valid root node found.'),
      'Failed to parse .npd file: Invalid or empty NPD file: No valid root node found.',
    ],
    [
      'an error without text',
      new Error(''),
      'Failed to parse .npd file: An unknown error occurred during import.',
    ],
    [
      'a thrown string',
      'oops',
      'Failed to parse .npd file: An unknown error occurred during import.',
    ],
    ['null', null, 'Failed to parse .npd file: An unknown error occurred during import.'],
    ['an object carrying a message', { message: 'odd' }, 'Failed to parse .npd file: odd'],
  ])('%s', (_name, failure, expected) => {
    expect(importErrorMessage(failure)).toBe(expected);
  });
});

describe('after a fault', () => {
  const recovered = fakeFile('gate', 'x', 'y');
  const back: AppAction = { type: 'recovered', file: recovered, history: ['gate', 'x'] };

  test('the recovered dialogue is held on the front page, ready to resume on its node', () => {
    const state = appReducer(INITIAL_APP_STATE, back);
    expect(state).toMatchObject({ view: 'front_page', recovery: 'recovered', opened: 1 });
    const resumed = appReducer(state, { type: 'resume' });
    expect(resumed.view).toBe('editor');
    expect(resumed.file).toBe(recovered);
    expect(resumed.history).toEqual(['gate', 'x']);
    expect(resumed.recovery).toBeUndefined();
  });

  test('nothing recovered: the line, and no way back', () => {
    const state = appReducer(INITIAL_APP_STATE, { type: 'recoveryLost' });
    expect(state.recovery).toBe('lost');
    expect(appReducer(state, { type: 'resume' })).toBe(state);
  });

  test.each<[string, AppAction]>([
    ['New', { type: 'new' }],
    ['a good load', { type: 'imported', file: loaded }],
  ])('%s takes the line away', (_name, action) => {
    for (const start of [back, { type: 'recoveryLost' } as AppAction]) {
      const state = appReducer(appReducer(INITIAL_APP_STATE, start), action);
      expect(state.recovery).toBeUndefined();
      expect(state.view).toBe('editor');
    }
  });

  test('a recovery that ends after the writer opened a document changes nothing', () => {
    const opened = appReducer(INITIAL_APP_STATE, { type: 'new' });
    expect(appReducer(opened, back)).toBe(opened);
    expect(appReducer(opened, { type: 'recoveryLost' })).toBe(opened);
  });
});

describe("the writer's tools", () => {
  test('a rename renames the node in the document and every step of the path', () => {
    const state: AppState = { ...busy, view: 'editor', history: ['start', 'a', 'start'] };
    const after = appReducer(state, { type: 'renameNode', from: 'start', to: 'Gate' });
    expect(after.file.rootId).toBe('Gate');
    expect(after.file.tree.keys()).toEqual(['Gate', 'a', 'b']);
    expect(after.history).toEqual(['Gate', 'a', 'Gate']);
    expect(after.testSnapshot).toBe(state.testSnapshot);
  });

  test.each([
    ['a name already used', 'a'],
    ['an empty name', ''],
    ['a name the script cannot hold', 'say "hi"'],
  ])('a rename to %s changes nothing', (_name, to) => {
    const state: AppState = { ...busy, view: 'editor' };
    expect(appReducer(state, { type: 'renameNode', from: 'start', to })).toBe(state);
  });

  test('details set the speaker and the place; unchanged details change nothing', () => {
    const state: AppState = { ...busy, view: 'editor' };
    const after = appReducer(state, {
      type: 'updateDetails',
      details: { npcName: 'Captain', location: 'Gate' },
    });
    expect(after.file.metadata.entries()).toEqual([
      ['NPCName', 'Captain'],
      ['Location', 'Gate'],
    ]);
    expect(after.file.tree).toBe(state.file.tree);
    expect(
      appReducer(state, { type: 'updateDetails', details: { npcName: 'Guard', location: '' } }),
    ).toBe(state);
  });
});

describe('work no export has written', () => {
  const edit = (state: AppState, line: string): AppState =>
    appReducer(state, {
      type: 'setFile',
      update: (file) => updateNodeField(file, file.rootId, 'line', line),
    });
  const run = (state: AppState, ...actions: AppAction[]) => actions.reduce(appReducer, state);

  test('nothing is at stake before a document is opened, at New and at a load', () => {
    expect(hasUnexportedWork(INITIAL_APP_STATE)).toBe(false);
    expect(hasUnexportedWork(appReducer(INITIAL_APP_STATE, { type: 'new' }))).toBe(false);
    expect(hasUnexportedWork(appReducer(busy, { type: 'imported', file: loaded }))).toBe(false);
    // A failed load leaves the document in hand, and what is at stake with it.
    const edited = edit(appReducer(INITIAL_APP_STATE, { type: 'new' }), 'typed');
    const failed = appReducer(edited, { type: 'importFailed', message: 'no' });
    expect(hasUnexportedWork(failed)).toBe(true);
  });

  test('a translation opened as a load is at stake until an export writes it', () => {
    const translated = appReducer(busy, { type: 'imported', file: loaded, inNoFile: true });
    expect(translated.file).toBe(loaded);
    expect(hasUnexportedWork(translated)).toBe(true);
    expect(hasUnexportedWork(appReducer(translated, { type: 'exported', file: loaded }))).toBe(
      false,
    );
  });

  test.each<[string, AppAction]>([
    [
      'a typed line',
      { type: 'setFile', update: (file) => updateNodeField(file, 'start', 'line', 'x') },
    ],
    ['a rename', { type: 'renameNode', from: 'a', to: 'gate' }],
    ['new details', { type: 'updateDetails', details: { npcName: 'Warden', location: 'Keep' } }],
  ])('%s puts the document at stake', (_name, action) => {
    const opened = appReducer(INITIAL_APP_STATE, { type: 'imported', file: loaded });
    expect(hasUnexportedWork(appReducer(opened, action))).toBe(true);
  });

  test('an export the host reports written takes it off; an edit after it puts it back', () => {
    const edited = edit(appReducer(INITIAL_APP_STATE, { type: 'new' }), 'typed');
    const exported = appReducer(edited, { type: 'exported', file: edited.file });
    expect(hasUnexportedWork(exported)).toBe(false);
    expect(hasUnexportedWork(edit(exported, 'typed more'))).toBe(true);
  });

  test('an export of an earlier state does not cover edits made while it was written', () => {
    const first = edit(appReducer(INITIAL_APP_STATE, { type: 'new' }), 'first');
    const second = edit(first, 'second');
    expect(hasUnexportedWork(appReducer(second, { type: 'exported', file: first.file }))).toBe(
      true,
    );
  });

  test('a late report of an old export leaves a newer document with nothing at stake', () => {
    const edited = edit(appReducer(INITIAL_APP_STATE, { type: 'new' }), 'typed');
    const fresh = appReducer(edited, { type: 'new' });
    expect(hasUnexportedWork(appReducer(fresh, { type: 'exported', file: edited.file }))).toBe(
      false,
    );
  });

  test('a test run and going back to the menu change nothing at stake', () => {
    const opened = appReducer(INITIAL_APP_STATE, { type: 'imported', file: loaded });
    const tested = run(
      opened,
      { type: 'test' },
      { type: 'startTest', nodeId: 'a' },
      { type: 'nodeClick', nodeId: 'b' },
      { type: 'exitTest' },
      { type: 'setView', view: 'front_page' },
      { type: 'resume' },
      { type: 'updateDetails', details: { npcName: 'Guard', location: '' } },
    );
    expect(hasUnexportedWork(tested)).toBe(false);
  });

  test('a dialogue back from a fault is at stake unless it is the untouched default', () => {
    const back = (file: DialogueFile) =>
      appReducer(INITIAL_APP_STATE, { type: 'recovered', file, history: [file.rootId] });
    expect(hasUnexportedWork(back(loaded))).toBe(true);
    expect(hasUnexportedWork(back(updateNodeField(DEFAULT_DIALOGUE, 'root', 'line', 'x')))).toBe(
      true,
    );
    expect(hasUnexportedWork(back(appReducer(INITIAL_APP_STATE, { type: 'new' }).file))).toBe(
      false,
    );
    const recovered = back(loaded);
    expect(hasUnexportedWork(appReducer(recovered, { type: 'exported', file: loaded }))).toBe(
      false,
    );
  });
});
