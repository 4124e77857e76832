import type { DialogueFile } from '../../document/index.ts';
import {
  INITIAL_APP_STATE,
  appReducer,
  type AppAction,
  type AppState,
  type TypingBurst,
} from './appState.ts';

/** A pause longer than this between two keystrokes in one field starts a new step. */
export const TYPING_PAUSE_MS = 1000;

/** The most steps kept; the oldest go first. */
export const HISTORY_LIMIT = 1000;

/** The document and the node path as they stood on one side of a step. */
export interface Place {
  readonly file: DialogueFile;
  readonly history: readonly string[];
}

/**
 * One change of the document: undo goes back to `before`, redo to `after`. References only:
 * documents share every node a step left alone, so a step of typing keeps about a hundred
 * references and its text.
 */
export interface Step {
  readonly before: Place;
  readonly after: Place;
  /** The step put another document in hand ("[ New ]", a load): views start afresh. */
  readonly replaced: boolean;
}

export interface UndoableState {
  readonly present: AppState;
  /** Oldest first; the last one is what "Undo" takes back. */
  readonly past: readonly Step[];
  /** The last one is what "Redo" does again. */
  readonly future: readonly Step[];
  /** The last keystroke of the newest step, while it may still grow by more in that field. */
  readonly typing: TypingBurst | null;
}

export type UndoableAction = AppAction | { readonly type: 'undo' } | { readonly type: 'redo' };

export const INITIAL_UNDOABLE_STATE: UndoableState = freshHistory(INITIAL_APP_STATE);

/** Names one field of the document for typing bursts: a node's field, or a response's. */
export function typingField(nodeId: string, field: string, optionId?: string): string {
  return JSON.stringify(optionId === undefined ? [nodeId, field] : [nodeId, optionId, field]);
}

/**
 * The burst name of a keystroke: its field, and how many times focus had moved. Focus that
 * left the field and came back ends the burst, though nothing changed meanwhile.
 */
export function typingBurstName(field: string, focusMoves: number): string {
  return `${field}#${focusMoves}`;
}

export const canUndo = (state: UndoableState): boolean => state.past.length > 0;
export const canRedo = (state: UndoableState): boolean => state.future.length > 0;

function freshHistory(present: AppState): UndoableState {
  return { present, past: [], future: [], typing: null };
}

function placeOf(state: AppState): Place {
  return { file: state.file, history: state.history };
}

/**
 * `appReducer` with a history: every action that changes the document is one step, whatever
 * its type, except keystrokes that continue a typing burst, which grow the newest step.
 * Undo and redo act only in the editor: a test plays its own snapshot.
 */
export function undoableReducer(state: UndoableState, action: UndoableAction): UndoableState {
  switch (action.type) {
    case 'undo':
      return state.present.view === 'editor' ? travel(state, 'back') : state;
    case 'redo':
      return state.present.view === 'editor' ? travel(state, 'forward') : state;
    case 'recovered': {
      // The document back from a fault has no past in this page.
      const present = appReducer(state.present, action);
      return present === state.present ? state : freshHistory(present);
    }
    default: {
      const present = appReducer(state.present, action);
      // The first document opened replaces only the untouched default: nothing to take back.
      if (state.present.opened === 0 && present.opened > 0) return freshHistory(present);
      return record(state, action, present);
    }
  }
}

function record(state: UndoableState, action: AppAction, present: AppState): UndoableState {
  const typing = action.type === 'setFile' ? (action.typing ?? null) : null;
  if (present.file === state.present.file) {
    if (present === state.present && state.typing === null) return state;
    return { ...state, present, typing: null };
  }
  const newest = state.past[state.past.length - 1];
  if (newest !== undefined && continuesBurst(state.typing, typing)) {
    const grown: Step = { ...newest, after: placeOf(present) };
    return { ...state, present, past: [...state.past.slice(0, -1), grown], typing };
  }
  const step: Step = {
    before: placeOf(state.present),
    after: placeOf(present),
    replaced: present.opened !== state.present.opened,
  };
  const past =
    state.past.length >= HISTORY_LIMIT
      ? [...state.past.slice(state.past.length - HISTORY_LIMIT + 1), step]
      : [...state.past, step];
  return { present, past, future: [], typing };
}

function continuesBurst(last: TypingBurst | null, next: TypingBurst | null): boolean {
  return (
    last !== null &&
    next !== null &&
    last.field === next.field &&
    next.at - last.at >= 0 &&
    next.at - last.at <= TYPING_PAUSE_MS
  );
}

function travel(state: UndoableState, direction: 'back' | 'forward'): UndoableState {
  const from = direction === 'back' ? state.past : state.future;
  const to = direction === 'back' ? state.future : state.past;
  const step = from[from.length - 1];
  if (step === undefined) return state;
  const { present } = state;
  const place = direction === 'back' ? step.before : step.after;
  const moved: AppState = {
    ...present,
    file: place.file,
    history: place.history,
    view: 'editor',
    opened: step.replaced ? present.opened + 1 : present.opened,
  };
  const remaining = from.slice(0, -1);
  const kept = [...to, step];
  return direction === 'back'
    ? { present: moved, past: remaining, future: kept, typing: null }
    : { present: moved, past: kept, future: remaining, typing: null };
}
