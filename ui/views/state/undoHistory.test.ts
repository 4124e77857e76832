import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import {
  addResponse,
  branchScript,
  linkResponse,
  readBranch,
  parseDialogueScript,
  updateNodeField,
  writeDialogueScript,
  type DialogueFile,
} from '../../document/index.ts';
import { contentOf, fakeFile, fakeNode, fakeOption } from '../../document/testDocuments.ts';
import { INITIAL_APP_STATE, type AppAction, type AppState } from './appState.ts';
import {
  HISTORY_LIMIT,
  TYPING_PAUSE_MS,
  canRedo,
  canUndo,
  typingBurstName,
  typingField,
  undoableReducer,
  type UndoableAction,
  type UndoableState,
} from './undoHistory.ts';

const gate = fakeFile([
  fakeNode('start', { options: [fakeOption({ linkto: 'ask' }), fakeOption({ linkto: 'leave' })] }),
  fakeNode('ask'),
  fakeNode('leave'),
]);

/** The editor open on `file`, with no history yet. */
function editing(file: DialogueFile = gate, history: readonly string[] = [file.rootId]) {
  const present: AppState = { ...INITIAL_APP_STATE, file, history, view: 'editor', opened: 1 };
  return { present, past: [], future: [], typing: null } satisfies UndoableState;
}

function run(state: UndoableState, ...actions: UndoableAction[]): UndoableState {
  return actions.reduce(undoableReducer, state);
}

/** A keystroke: the NPC line of `nodeId` becomes `line` at time `at`. */
function typeLine(nodeId: string, line: string, at: number, focusMoves = 0): AppAction {
  return {
    type: 'setFile',
    update: (latest) => updateNodeField(latest, nodeId, 'line', line),
    typing: { field: typingBurstName(typingField(nodeId, 'line'), focusMoves), at },
  };
}

function typeNotes(nodeId: string, notes: string, at: number): AppAction {
  return {
    type: 'setFile',
    update: (latest) => updateNodeField(latest, nodeId, 'notes', notes),
    typing: { field: typingField(nodeId, 'notes'), at },
  };
}

const lineOf = (state: UndoableState, nodeId: string) => state.present.file.tree.get(nodeId)?.line;
const UNDO: UndoableAction = { type: 'undo' };
const REDO: UndoableAction = { type: 'redo' };

describe('with nothing to undo or redo', () => {
  test('undo and redo leave the very same state', () => {
    const start = editing();
    expect(undoableReducer(start, UNDO)).toBe(start);
    expect(undoableReducer(start, REDO)).toBe(start);
    expect(canUndo(start)).toBe(false);
    expect(canRedo(start)).toBe(false);
  });
});

describe('a step', () => {
  test('undo brings back the document and the node path from before it; redo the after', () => {
    const edited = run(
      editing(),
      { type: 'nodeClick', nodeId: 'ask' },
      { type: 'setFile', update: (latest) => addResponse(latest, 'ask') },
      { type: 'nodeClick', nodeId: 'leave' },
    );
    const afterStep = edited.present;
    const undone = run(edited, UNDO);
    expect(undone.present.file).toBe(gate);
    expect(undone.present.history).toEqual(['start', 'ask']);
    expect(canUndo(undone)).toBe(false);
    const redone = run(undone, REDO);
    expect(redone.present.file).toBe(afterStep.file);
    // Redo shows the change where it was made.
    expect(redone.present.history).toEqual(['start', 'ask']);
  });

  test.each<[string, AppAction]>([
    ['a rename', { type: 'renameNode', from: 'ask', to: 'question' }],
    ['the details', { type: 'updateDetails', details: { npcName: 'Warden', location: 'Keep' } }],
    ['a link', { type: 'setFile', update: (latest) => linkResponse(latest, 'start', 'start') }],
    ['the flag', { type: 'setFile', update: (l) => updateNodeField(l, 'start', 'is_wtg', true) }],
  ])('%s is one step', (_, action) => {
    const changed = run(editing(), action);
    expect(changed.present.file).not.toBe(gate);
    expect(changed.past).toHaveLength(1);
    expect(run(changed, UNDO).present.file).toBe(gate);
  });

  test.each<[string, AppAction]>([
    ['a move to another node', { type: 'nodeClick', nodeId: 'ask' }],
    ['a new path', { type: 'setHistory', update: ['leave'] }],
    ['another view', { type: 'setView', view: 'news' }],
    ['a failed load', { type: 'importFailed', message: 'Failed to parse .npd file: x' }],
    ['a refused rename', { type: 'renameNode', from: 'ask', to: 'leave' }],
    ['an edit that changes nothing', { type: 'setFile', update: (latest) => latest }],
  ])('%s is no step', (_, action) => {
    const moved = run(editing(), action);
    expect(moved.past).toHaveLength(0);
  });

  test('a new change drops what could have been redone', () => {
    const undone = run(editing(), typeLine('start', 'A', 0), UNDO);
    expect(canRedo(undone)).toBe(true);
    const changed = run(undone, typeNotes('start', 'n', 5000));
    expect(canRedo(changed)).toBe(false);
    expect(run(changed, REDO)).toBe(changed);
  });

  test('keeps references only: the document before is the very value it replaced', () => {
    const changed = run(editing(), typeLine('ask', 'Why?', 0));
    expect(changed.past[0]?.before.file).toBe(gate);
    expect(changed.present.file.tree.get('start')).toBe(gate.tree.get('start'));
  });
});

describe('typing bursts', () => {
  // Each row: the keystrokes after a first "a" in the NPC line of "start" at 0 ms, and how many
  // steps they make together with it.
  test.each<[string, UndoableAction[], number]>([
    [
      'more in the same field, each within the pause',
      [typeLine('start', 'ab', 900), typeLine('start', 'abc', 1800)],
      1,
    ],
    ['a pause longer than a second', [typeLine('start', 'ab', TYPING_PAUSE_MS + 1)], 2],
    ['another field', [typeNotes('start', 'x', 10)], 2],
    [
      'the same field of another node',
      [{ type: 'nodeClick', nodeId: 'ask' }, typeLine('ask', 'b', 10)],
      2,
    ],
    ['focus moved and back', [typeLine('start', 'ab', 10, 1)], 2],
    [
      'a move away and back',
      [
        { type: 'nodeClick', nodeId: 'ask' },
        { type: 'setHistory', update: ['start'] },
        typeLine('start', 'ab', 10),
      ],
      2,
    ],
    [
      'an untagged edit between',
      [{ type: 'setFile', update: (l) => addResponse(l, 'start') }, typeLine('start', 'ab', 10)],
      3,
    ],
  ])('%s', (_, more, steps) => {
    const typed = run(editing(), typeLine('start', 'a', 0), ...more);
    expect(typed.past).toHaveLength(steps);
  });

  test('one undo takes a whole burst back, one redo does it again', () => {
    const typed = run(
      editing(),
      typeLine('start', 'H', 0),
      typeLine('start', 'Ha', 200),
      typeLine('start', 'Hal', 400),
    );
    const undone = run(typed, UNDO);
    expect(lineOf(undone, 'start')).toBe(gate.tree.get('start')?.line);
    expect(lineOf(run(undone, REDO), 'start')).toBe('Hal');
  });

  test('keystrokes after an undo start a new step instead of growing the one undone', () => {
    const state = run(
      editing(),
      typeLine('start', 'a', 0),
      typeNotes('start', 'n', 100),
      UNDO,
      typeLine('start', 'ab', 200),
    );
    expect(state.past).toHaveLength(2);
    expect(lineOf(run(state, UNDO), 'start')).toBe('a');
  });
});

describe('replacing the document', () => {
  const loaded = fakeFile([fakeNode('intro'), fakeNode('end')]);

  test.each<[string, AppAction]>([
    ['[ New ]', { type: 'new' }],
    ['a load', { type: 'imported', file: loaded }],
  ])('undo after %s brings back the document it replaced, with its node path', (_, action) => {
    const before = run(editing(), { type: 'nodeClick', nodeId: 'ask' });
    const replaced = run(before, action);
    expect(replaced.present.file).not.toBe(gate);
    const undone = run(replaced, UNDO);
    expect(undone.present.file).toBe(gate);
    expect(undone.present.history).toEqual(['start', 'ask']);
    expect(undone.present.view).toBe('editor');
    // Another document is in hand again: the chart draws it from nothing.
    expect(undone.present.opened).toBeGreaterThan(replaced.present.opened);
    const redone = run(undone, REDO);
    expect(redone.present.file).toBe(replaced.present.file);
    expect(redone.present.opened).toBeGreaterThan(undone.present.opened);
  });

  test.each<[string, AppAction]>([
    ['[ New ]', { type: 'new' }],
    ['a load', { type: 'imported', file: loaded }],
  ])('the first document opened, by %s, has nothing to undo', (_, action) => {
    const state = run({ present: INITIAL_APP_STATE, past: [], future: [], typing: null }, action);
    expect(state.present.view).toBe('editor');
    expect(canUndo(state)).toBe(false);
  });

  test('a document back from a fault starts a fresh history', () => {
    const fresh = { ...INITIAL_APP_STATE };
    const state = run(
      { present: fresh, past: [], future: [], typing: null },
      { type: 'recovered', file: loaded, history: ['intro', 'end'] },
    );
    expect(state.present.file).toBe(loaded);
    expect(state.past).toHaveLength(0);
    expect(state.future).toHaveLength(0);
  });
});

describe('test mode', () => {
  test('undo and redo do nothing outside the editor: the test plays its snapshot', () => {
    const edited = run(editing(), typeLine('start', 'a', 0), { type: 'test' });
    expect(run(edited, UNDO)).toBe(edited);
    const playing = run(edited, { type: 'startTest', nodeId: 'start' });
    expect(run(playing, UNDO)).toBe(playing);
    const back = run(playing, { type: 'exitTest' }, UNDO);
    expect(lineOf(back, 'start')).toBe(gate.tree.get('start')?.line);
  });
});

describe('the bound', () => {
  test(`keeps the newest ${HISTORY_LIMIT} steps`, () => {
    const extra = 5;
    let state: UndoableState = editing();
    for (let i = 0; i < HISTORY_LIMIT + extra; i++) {
      state = undoableReducer(state, typeLine('start', `line ${i}`, i * 10_000));
    }
    expect(state.past).toHaveLength(HISTORY_LIMIT);
    while (canUndo(state)) state = undoableReducer(state, UNDO);
    expect(lineOf(state, 'start')).toBe(`line ${extra - 1}`);
    expect(state.future).toHaveLength(HISTORY_LIMIT);
  });
});

/** Every rule a document made in the editor keeps; the list of faults found. */
function documentFaults(file: DialogueFile): string[] {
  const faults: string[] = [];
  if (!file.tree.has(file.rootId)) faults.push(`root ${file.rootId} is no key`);
  const responseIds = new Set<string>();
  for (const [key, node] of file.tree.entries()) {
    if (node.id !== key) faults.push(`node ${node.id} under key ${key}`);
    for (const option of node.options) {
      if (!file.tree.has(option.linkto)) faults.push(`${key} links to missing ${option.linkto}`);
      if (responseIds.has(option.id)) faults.push(`response id ${option.id} twice`);
      responseIds.add(option.id);
    }
  }
  return faults;
}

describe('random sequences of edits', () => {
  const currentNode = (state: AppState) => state.history[state.history.length - 1] ?? 'root';
  const anyNode = (state: AppState, pick: number) => {
    const ids = state.file.tree.keys();
    return ids[pick % ids.length] ?? state.file.rootId;
  };
  const loaded = fakeFile([
    fakeNode('intro', { options: [fakeOption({ linkto: 'end' })] }),
    fakeNode('end'),
  ]);

  // Each command makes its action from the state it is applied to, as the views do.
  type Command = (state: AppState, at: number) => UndoableAction;
  const text = fc.string({ maxLength: 6 });
  const pick = fc.nat();
  const command: fc.Arbitrary<Command> = fc.oneof(
    text.map(
      (line): Command =>
        (s, at) =>
          typeLine(currentNode(s), line, at),
    ),
    text.map(
      (notes): Command =>
        (s, at) =>
          typeNotes(currentNode(s), notes, at),
    ),
    fc.tuple(pick, text).map(([n, playertext]): Command => (s, at) => {
      const node = s.file.tree.get(currentNode(s));
      const option = node?.options[n % Math.max(1, node.options.length)];
      if (node === undefined || option === undefined) return { type: 'setView', view: 'editor' };
      return {
        type: 'setFile',
        update: (latest) => ({
          ...latest,
          tree: latest.tree.set(node.id, {
            ...node,
            options: node.options.map((o) => (o === option ? { ...o, playertext } : o)),
          }),
        }),
        typing: { field: typingField(node.id, 'playertext', option.id), at },
      };
    }),
    fc.constant<Command>((s) => ({
      type: 'setFile',
      update: (latest) => addResponse(latest, currentNode(s)),
    })),
    pick.map((n): Command => (s) => ({
      type: 'setFile',
      update: (latest) => linkResponse(latest, currentNode(s), anyNode(s, n)),
    })),
    fc
      .tuple(pick, fc.constantFrom('gate', 'hall', '7', 'end', 'intro', ''))
      .map(([n, to]): Command => (s) => ({ type: 'renameNode', from: anyNode(s, n), to })),
    fc.tuple(text, text).map(([npcName, location]): Command => () => ({
      type: 'updateDetails',
      details: { npcName, location },
    })),
    pick.map((n): Command => (s) => ({ type: 'nodeClick', nodeId: anyNode(s, n) })),
    // The document operations: each one step, whatever its type.
    pick.map((n): Command => (s) => {
      const node = s.file.tree.get(currentNode(s));
      const option = node?.options[n % Math.max(1, node.options.length)];
      if (option === undefined) return { type: 'setView', view: 'editor' };
      return { type: 'removeResponse', nodeId: currentNode(s), optionId: option.id };
    }),
    fc.tuple(pick, fc.constantFrom(-1, 1)).map(([n, offset]): Command => (s) => {
      const node = s.file.tree.get(currentNode(s));
      const option = node?.options[n % Math.max(1, node.options.length)];
      if (option === undefined) return { type: 'setView', view: 'editor' };
      return { type: 'moveResponse', nodeId: currentNode(s), optionId: option.id, offset };
    }),
    pick.map((n): Command => (s) => ({ type: 'deleteNode', nodeId: anyNode(s, n) })),
    fc.constant<Command>((s) => ({ type: 'duplicateNode', nodeId: currentNode(s) })),
    pick.map((n): Command => (s) => {
      const read = readBranch(branchScript(s.file, anyNode(s, n)));
      if (!('branch' in read)) return { type: 'setView', view: 'editor' };
      return { type: 'pasteBranch', nodeId: currentNode(s), branch: read.branch };
    }),
    fc
      .tuple(fc.constantFrom('Line', 'of', 'e', 'x'), text, fc.boolean(), fc.boolean())
      .map(([find, replacement, caseSensitive, all]): Command => () => ({
        type: 'replaceText',
        replace: { find, replacement, caseSensitive },
        all,
      })),
    fc.constant<Command>(() => ({ type: 'new' })),
    fc.constant<Command>(() => ({ type: 'imported', file: loaded })),
    fc.constant<Command>(() => ({ type: 'importFailed', message: 'Failed to parse .npd file: x' })),
    fc.constant<Command>(() => ({ type: 'test' })),
    fc.constant<Command>((s) => ({ type: 'startTest', nodeId: s.file.rootId })),
    fc.constant<Command>(() => ({ type: 'exitTest' })),
    fc.constant<Command>(() => ({ type: 'cancelTest' })),
    fc.constant<Command>(() => UNDO),
    fc.constant<Command>(() => REDO),
  );
  const steps = fc.array(fc.tuple(command, fc.integer({ min: 0, max: 1500 })), { maxLength: 40 });

  test('undo all gives the first document back, redo all the last; every document is sound', () => {
    fc.assert(
      fc.property(steps, (commands) => {
        let state: UndoableState = editing();
        let clock = 0;
        for (const [make, pause] of commands) {
          clock += pause;
          state = undoableReducer(state, make(state.present, clock));
          expect(documentFaults(state.present.file)).toEqual([]);
        }
        state = undoableReducer(state, { type: 'setView', view: 'editor' });
        // The last document made: what the sequence ended on, or past its own undos.
        while (canRedo(state)) state = undoableReducer(state, REDO);
        const last = state.present.file;
        let undone = 0;
        while (canUndo(state)) {
          state = undoableReducer(state, UNDO);
          expect(documentFaults(state.present.file)).toEqual([]);
          undone++;
        }
        expect(state.present.file).toBe(gate);
        while (canRedo(state)) {
          state = undoableReducer(state, REDO);
          expect(documentFaults(state.present.file)).toEqual([]);
        }
        expect(state.present.file).toBe(last);
        expect(state.past).toHaveLength(undone);
        // What the editor made exports and loads back as the same document.
        const reloaded = parseDialogueScript(writeDialogueScript(last), { warn: () => {} });
        expect(contentOf(reloaded)).toEqual(contentOf(last));
      }),
      { numRuns: 300 },
    );
  });

  test('undo then redo gives the same document, on the path just after the change', () => {
    fc.assert(
      fc.property(steps, (commands) => {
        let state: UndoableState = editing();
        let clock = 0;
        for (const [make, pause] of commands) {
          clock += pause;
          state = undoableReducer(state, make(state.present, clock));
        }
        state = undoableReducer(state, { type: 'setView', view: 'editor' });
        const newest = state.past[state.past.length - 1];
        if (newest === undefined) return;
        const back = run(state, UNDO, REDO);
        expect(back.present.file).toBe(state.present.file);
        expect(back.present.history).toBe(newest.after.history);
      }),
      { numRuns: 200 },
    );
  });
});
