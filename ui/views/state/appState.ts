import {
  DEFAULT_DIALOGUE,
  deleteNode,
  duplicateNode,
  moveResponse,
  newDefaultDialogue,
  pasteBranch,
  pathWithout,
  removeResponse,
  replaceAll,
  replaceNext,
  nodeNameProblem,
  renameInHistory,
  renameNode,
  updateDetails,
  writeDialogueScript,
  type Branch,
  type DialogueDetails,
  type DialogueFile,
  type TextReplace,
} from '../../document/index.ts';
import type { ViewId } from './viewIds.ts';

/** Everything the page remembers; replaced as a whole on every change. */
export interface AppState {
  readonly file: DialogueFile;
  readonly view: ViewId;
  /** The node path; its last element is the current node. Never empty. */
  readonly history: readonly string[];
  readonly importError: string | null;
  /** The document as it stood when a test was set up. */
  readonly testSnapshot: DialogueFile | null;
  /**
   * Counts the documents opened in the editor (New and good imports), so views can start afresh
   * for each. Never goes back: once above zero the front page offers the way back to the
   * document in hand, also after a failed load.
   */
  readonly opened: number;
  /**
   * Set when the page was loaded again after a fault: whether the dialogue then in hand came
   * back. Cleared once the writer opens or resumes a document. Absent on a normal start.
   */
  readonly recovery?: 'recovered' | 'lost' | undefined;
  /**
   * The document as it stood when nothing in it was at stake: at New, at a load, at the last
   * export the host reported written. Null when no export holds what is in hand (a dialogue
   * that came back from a fault). Absent until a document is opened.
   */
  readonly exportedFile?: DialogueFile | null | undefined;
}

/** The field a keystroke went into, and when (milliseconds of any steady clock). */
export interface TypingBurst {
  readonly field: string;
  readonly at: number;
}

/** A new value, or a function of the latest one (so late results never undo edits). */
export type Update<T> = T | ((previous: T) => T);

export type AppAction =
  | { readonly type: 'new' }
  | {
      readonly type: 'imported';
      readonly file: DialogueFile;
      /** Opened as a load opens a file, though no file holds it (a translation): at stake. */
      readonly inNoFile?: boolean;
    }
  | { readonly type: 'importFailed'; readonly message: string }
  | { readonly type: 'setView'; readonly view: ViewId }
  | { readonly type: 'resume' }
  | {
      readonly type: 'recovered';
      readonly file: DialogueFile;
      readonly history: readonly string[];
    }
  | { readonly type: 'recoveryLost' }
  | { readonly type: 'test' }
  | { readonly type: 'startTest'; readonly nodeId: string }
  | { readonly type: 'cancelTest' }
  | { readonly type: 'exitTest' }
  | { readonly type: 'nodeClick'; readonly nodeId: string }
  | {
      readonly type: 'setFile';
      readonly update: Update<DialogueFile>;
      /** Set for a keystroke in a text field: the undo history groups a burst into one step. */
      readonly typing?: TypingBurst;
    }
  | { readonly type: 'setHistory'; readonly update: Update<readonly string[]> }
  | { readonly type: 'renameNode'; readonly from: string; readonly to: string }
  | { readonly type: 'updateDetails'; readonly details: DialogueDetails }
  /** The host wrote `file` (the document as it was when its export began). */
  | { readonly type: 'exported'; readonly file: DialogueFile }
  | DocumentOperation;

/**
 * An operation worked out beforehand (in a task of its own, for a large document) on the
 * document `from`: taken as it is while that document is still in hand, else made again.
 */
export interface Prepared {
  readonly from: DialogueFile;
  readonly file: DialogueFile;
}

/** The document operations of the editor; each is one change of the document. */
export type DocumentOperation =
  | { readonly type: 'removeResponse'; readonly nodeId: string; readonly optionId: string }
  | {
      readonly type: 'moveResponse';
      readonly nodeId: string;
      readonly optionId: string;
      readonly offset: number;
    }
  | { readonly type: 'deleteNode'; readonly nodeId: string; readonly prepared?: Prepared }
  | { readonly type: 'duplicateNode'; readonly nodeId: string }
  | {
      readonly type: 'pasteBranch';
      readonly nodeId: string;
      readonly branch: Branch;
      readonly prepared?: Prepared;
    }
  | { readonly type: 'replaceText'; readonly replace: TextReplace; readonly all: boolean };

export const INITIAL_APP_STATE: AppState = {
  file: DEFAULT_DIALOGUE,
  view: 'front_page',
  history: ['root'],
  importError: null,
  testSnapshot: null,
  opened: 0,
};

const UNKNOWN_IMPORT_FAILURE = 'An unknown error occurred during import.';

/** The line the front page shows after a failed import. */
export function importErrorMessage(failure: unknown): string {
  const message = (failure as { message?: unknown } | null | undefined)?.message;
  const reason = typeof message === 'string' && message !== '' ? message : UNKNOWN_IMPORT_FAILURE;
  return `Failed to parse .npd file: ${reason}`;
}

/** Whether closing now would lose changes that no export has written. */
export function hasUnexportedWork(state: AppState): boolean {
  return state.exportedFile !== undefined && state.file !== state.exportedFile;
}

/**
 * The baseline of a dialogue that came back from a fault: the writer never exported it (the
 * copy does not say whether an export held it), so it is at stake unless it is the untouched
 * default document. Comparing the written scripts is cheap here: a one-node document.
 */
function recoveredBaseline(file: DialogueFile): DialogueFile | null {
  if (file.tree.size !== DEFAULT_DIALOGUE.tree.size) return null;
  return writeDialogueScript(file) === writeDialogueScript(DEFAULT_DIALOGUE) ? file : null;
}

function apply<T>(update: Update<T>, previous: T): T {
  return typeof update === 'function' ? (update as (previous: T) => T)(previous) : update;
}

/** Copies `state` with `changes`, or returns `state` itself when nothing differs. */
function change(state: AppState, changes: Partial<AppState>): AppState {
  const keys = Object.keys(changes) as (keyof AppState)[];
  if (keys.every((key) => state[key] === changes[key])) return state;
  return { ...state, ...changes };
}

/** Every handler of the root view, applied to the latest state. */
export function appReducer(state: AppState, action: AppAction): AppState {
  switch (action.type) {
    case 'new': {
      const file = newDefaultDialogue();
      return {
        ...state,
        file,
        exportedFile: file,
        history: ['root'],
        importError: null,
        view: 'editor',
        opened: state.opened + 1,
        recovery: undefined,
      };
    }
    case 'imported':
      return {
        ...state,
        file: action.file,
        exportedFile: action.inNoFile === true ? null : action.file,
        history: [action.file.rootId],
        importError: null,
        view: 'editor',
        opened: state.opened + 1,
        recovery: undefined,
      };
    case 'importFailed':
      return change(state, { importError: action.message, view: 'front_page' });
    case 'setView':
      return change(state, { view: action.view });
    case 'resume':
      // Before anything was opened the held document is only the untouched default.
      return state.opened > 0 ? change(state, { view: 'editor', recovery: undefined }) : state;
    // The dialogue in hand before a fault comes back as the document held, ready to resume;
    // unless the writer has opened another meanwhile.
    case 'recovered':
      if (state.opened > 0) return state;
      return {
        ...state,
        file: action.file,
        exportedFile: recoveredBaseline(action.file),
        history: action.history,
        opened: 1,
        recovery: 'recovered',
      };
    case 'recoveryLost':
      return state.opened > 0 ? state : change(state, { recovery: 'lost' });
    case 'test':
      return change(state, { testSnapshot: state.file, view: 'test_setup' });
    case 'startTest':
      return {
        ...state,
        file: state.testSnapshot ?? state.file,
        history: [action.nodeId],
        testSnapshot: null,
        view: 'player_view',
      };
    case 'cancelTest':
      return change(state, { testSnapshot: null, view: 'editor' });
    case 'exitTest':
      return change(state, { view: 'editor' });
    case 'nodeClick':
      return { ...state, history: [...state.history, action.nodeId] };
    case 'setFile':
      return change(state, { file: apply(action.update, state.file) });
    case 'setHistory':
      return change(state, { history: apply(action.update, state.history) });
    case 'renameNode':
      // The view checked the name against the document it showed; a name refused by the
      // latest one changes nothing.
      if (nodeNameProblem(state.file, action.from, action.to) !== null) return state;
      return change(state, {
        file: renameNode(state.file, action.from, action.to),
        history: renameInHistory(state.history, action.from, action.to),
      });
    case 'updateDetails':
      return change(state, { file: updateDetails(state.file, action.details) });
    case 'exported':
      // A late report of an older export must not put at stake a document that is not.
      if (!hasUnexportedWork(state)) return state;
      return change(state, { exportedFile: action.file });
    default:
      return applyOperation(state, action);
  }
}

/** The node the writer came from to the current one; the root when there is none. */
export function cameFrom(history: readonly string[], rootId: string): string {
  return history.length > 1 ? (history[history.length - 2] as string) : rootId;
}

function applyOperation(state: AppState, action: DocumentOperation): AppState {
  const { file, history } = state;
  const current = history[history.length - 1] ?? file.rootId;
  switch (action.type) {
    case 'removeResponse':
      return change(state, { file: removeResponse(file, action.nodeId, action.optionId) });
    case 'moveResponse':
      return change(state, {
        file: moveResponse(file, action.nodeId, action.optionId, action.offset),
      });
    case 'deleteNode': {
      const deleted =
        action.prepared?.from === file
          ? action.prepared.file
          : deleteNode(file, action.nodeId).file;
      if (deleted === file) return state;
      return change(state, {
        file: deleted,
        history: pathWithout(history, action.nodeId, file.rootId),
      });
    }
    case 'duplicateNode': {
      // At the root the root itself reaches the copy; elsewhere the node the writer came from.
      const fromId = action.nodeId === file.rootId ? file.rootId : cameFrom(history, file.rootId);
      const { file: next, copyId } = duplicateNode(file, action.nodeId, fromId);
      if (copyId === undefined) return state;
      // The writer goes on at the copy, as reached from where the response stands.
      const path =
        fromId === action.nodeId || action.nodeId !== current || history.length < 2
          ? [...history, copyId]
          : [...history.slice(0, -1), copyId];
      return change(state, { file: next, history: path });
    }
    case 'pasteBranch':
      return change(state, {
        file:
          action.prepared?.from === file
            ? action.prepared.file
            : pasteBranch(file, action.nodeId, action.branch).file,
      });
    case 'replaceText': {
      const replaced = action.all
        ? replaceAll(file, action.replace)
        : replaceNext(file, action.replace, current);
      if (replaced.count === 0) return state;
      // One by one, the writer sees each place as it changes.
      const shown =
        action.all || replaced.nodeId === undefined || replaced.nodeId === current
          ? history
          : [...history, replaced.nodeId];
      return change(state, { file: replaced.file, history: shown });
    }
  }
}
