import { useEffect, type Dispatch } from 'react';
import {
  LOST_RECORD,
  readRecoveryRecord,
  storageRecoveryStore,
  writeRecoveryRecord,
  type RecoveryStore,
} from '../../recovery/index.ts';
import type { AppAction, AppState } from '../state/appState.ts';

/** How long edits must pause before the copy is taken: never on a keystroke. */
export const COPY_DELAY_MS = 1000;
/** The copy is no hurry: short slices leave every frame to the writer. */
const COPY_SLICE_MS = 8;

/** The line above the front page's menu after the page came back from a fault. */
export const RECOVERY_NOTES = {
  recovered: 'The editor restarted after a fault. Your dialogue was recovered.',
  lost: 'The editor restarted after a fault. Nothing could be recovered.',
} as const;

/**
 * The page's session storage: it lives outside the page's process, so it outlives a fault,
 * and it dies with the program, so nothing is ever kept on disk or between runs.
 */
function sessionStore(): RecoveryStore | null {
  try {
    return storageRecoveryStore(window.sessionStorage);
  } catch {
    return null;
  }
}

const defaultStore = sessionStore();

// Bumped when the copy is dropped, so that a copy of the old document still being taken is
// never kept. One page, one copy: it lives beside the storage it guards.
let generation = 0;

/**
 * Whether the page, started again after a fault, is still reading its copy back: nothing is
 * opened or said about a recovery yet, and a copy is kept.
 */
export function readingRecoveryCopy(state: AppState, store: RecoveryStore | null = defaultStore) {
  return state.opened === 0 && state.recovery === undefined && (store?.read() ?? null) !== null;
}

/** What New and a good load call before they replace the document: the old copy goes. */
export function forgetRecoveryCopy(store: RecoveryStore | null = defaultStore): void {
  generation++;
  store?.remove();
}

/**
 * Brings the dialogue back when the page starts again after a fault (a normal start finds the
 * session's storage empty), and keeps a copy of the dialogue in hand once edits pause.
 */
export function useRecoveryCopy(
  state: AppState,
  dispatch: Dispatch<AppAction>,
  store: RecoveryStore | null = defaultStore,
): void {
  useEffect(() => {
    const record = store?.read() ?? null;
    if (record === null) return;
    let cancelled = false;
    void readRecoveryRecord(record).then((recovery) => {
      if (cancelled) return;
      dispatch(
        recovery.kind === 'recovered'
          ? { type: 'recovered', file: recovery.file, history: recovery.history }
          : { type: 'recoveryLost' },
      );
    });
    return () => {
      cancelled = true;
    };
  }, [dispatch, store]);

  const { file, history, view, opened } = state;
  useEffect(() => {
    if (store === null || opened === 0) return;
    const taken = generation;
    let superseded = false;
    const stillWanted = () => !superseded && taken === generation;
    const timer = setTimeout(() => {
      writeRecoveryRecord({ file, history, view }, { stillWanted, sliceMs: COPY_SLICE_MS }).then(
        (record) => {
          if (record !== undefined && stillWanted()) keep(store, record);
        },
        (error: unknown) => {
          console.error('Recovery copy failed:', error);
          if (stillWanted()) keep(store, LOST_RECORD);
        },
      );
    }, COPY_DELAY_MS);
    return () => {
      superseded = true;
      clearTimeout(timer);
    };
  }, [store, file, history, view, opened]);
}

/** Keeps `record`; one the store refuses (too large) leaves word that the dialogue is lost. */
function keep(store: RecoveryStore, record: string): void {
  try {
    store.write(record);
  } catch (error) {
    console.error('Recovery copy failed:', error);
    try {
      store.write(LOST_RECORD);
    } catch {
      store.remove();
    }
  }
}
