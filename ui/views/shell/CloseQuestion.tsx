import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type Dispatch,
  type RefObject,
} from 'react';
import type { DialogueFile } from '../../document/index.ts';
import { appReducer, hasUnexportedWork, type AppAction, type AppState } from '../state/appState.ts';
import { CLOSE_REQUESTED_FUNCTION, hostCloseChannel } from './closeChannel.ts';
import './closeQuestion.css';
import { downloadDialogue } from './downloadDialogue.ts';
import { EXPORT_STARTED_EVENT, ExportLedger } from './exportLedger.ts';
import { EXPORT_OUTCOME_EVENT, readExportOutcome } from './exportOutcome.ts';
import { readingRecoveryCopy } from './useRecoveryCopy.ts';

interface Props {
  state: AppState;
  dispatch: Dispatch<AppAction>;
}

/**
 * Follows every export to the host's report, so the state knows what was written; and when the
 * host says the writer is closing the window with work no export has written, asks what to do.
 */
export function CloseQuestion({ state, dispatch }: Props) {
  const latest = useRef(state);
  // Called once the state no longer waits for the dialogue to come back from a fault.
  const onRecoverySettled = useRef<(() => void) | null>(null);
  useLayoutEffect(() => {
    latest.current = state;
    if (onRecoverySettled.current !== null && !readingRecoveryCopy(state)) {
      const settled = onRecoverySettled.current;
      onRecoverySettled.current = null;
      settled();
    }
  }, [state]);
  const ledger = useExportLedger(dispatch, latest);
  const [asking, setAsking] = useState(false);
  const [exporting, setExporting] = useState(false);

  useEffect(() => {
    const scope = window as unknown as Record<string, unknown>;
    let settling = false;
    // The host calls it from a script of its own and expects an answer in a moment: the question
    // shows in a later frame. Asked again while it shows, it answers the same and shows no other.
    scope[CLOSE_REQUESTED_FUNCTION] = () => {
      const current = latest.current;
      if (settling) return true;
      // Back from a fault, the dialogue is still being read: what it holds decides.
      if (readingRecoveryCopy(current)) {
        settling = true;
        onRecoverySettled.current = () => {
          settling = false;
          if (hasUnexportedWork(latest.current)) setAsking(true);
          else hostCloseChannel(window)?.closeNow();
        };
        return true;
      }
      if (!hasUnexportedWork(current)) return false;
      // An export of this very document is on its way (the writer exported and closed at once):
      // its outcome decides. Written, the window closes as asked; failed, the question shows.
      const inFlight = ledger.outcomeInFlight(current.file);
      if (inFlight === undefined) {
        setAsking(true);
        return true;
      }
      settling = true;
      void inFlight.then((outcome) => {
        settling = false;
        if (outcome.ok && !hasUnexportedWork(latest.current)) hostCloseChannel(window)?.closeNow();
        else setAsking(true);
      });
      return true;
    };
    return () => {
      delete scope[CLOSE_REQUESTED_FUNCTION];
    };
  }, [ledger]);

  const answered = useRef(false);
  const cancel = useCallback(() => {
    answered.current = true;
    setAsking(false);
    setExporting(false);
    hostCloseChannel(window)?.cancelled();
  }, []);
  const closeWithoutExporting = useCallback(() => {
    answered.current = true;
    hostCloseChannel(window)?.closeNow();
  }, []);
  const exportAndClose = useCallback(() => {
    const file: DialogueFile = latest.current.file;
    answered.current = false;
    setExporting(true);
    const outcome = ledger.outcomeOfNextExport(file);
    // Should the script not even be written, nothing reaches the host: the writer chooses again.
    downloadDialogue(file).catch((error: unknown) => {
      console.error('Export failed:', error);
      setExporting(false);
    });
    void outcome.then((heard) => {
      if (answered.current) return;
      setExporting(false);
      // A failed export keeps the window, with the notice saying why.
      if (heard.ok) {
        hostCloseChannel(window)?.closeNow();
      } else {
        setAsking(false);
        hostCloseChannel(window)?.cancelled();
      }
    });
  }, [ledger]);

  if (!asking) return null;
  return (
    <CloseQuestionDialog
      exporting={exporting}
      onExportAndClose={exportAndClose}
      onCloseWithoutExporting={closeWithoutExporting}
      onCancel={cancel}
    />
  );
}

/** Tells the state about every document the host reports written. */
function useExportLedger(dispatch: Dispatch<AppAction>, latest: RefObject<AppState>): ExportLedger {
  const [ledger] = useState(() => new ExportLedger());
  useEffect(() => {
    const onStarted = (event: Event) =>
      ledger.started((event as CustomEvent<DialogueFile | null>).detail);
    const onOutcome = (event: Event) => {
      const outcome = readExportOutcome((event as CustomEvent<unknown>).detail);
      if (outcome === undefined) return;
      const written = ledger.heard(outcome);
      if (written === undefined) return;
      const exported: AppAction = { type: 'exported', file: written };
      // The host's close question may come in the same task, before the page renders again.
      latest.current = appReducer(latest.current, exported);
      dispatch(exported);
    };
    window.addEventListener(EXPORT_STARTED_EVENT, onStarted);
    window.addEventListener(EXPORT_OUTCOME_EVENT, onOutcome);
    return () => {
      window.removeEventListener(EXPORT_STARTED_EVENT, onStarted);
      window.removeEventListener(EXPORT_OUTCOME_EVENT, onOutcome);
    };
  }, [ledger, dispatch, latest]);
  return ledger;
}

interface DialogProps {
  exporting: boolean;
  onExportAndClose: () => void;
  onCloseWithoutExporting: () => void;
  onCancel: () => void;
}

/** The question itself: modal, so the keys and the pointer stay on it until it is answered. */
function CloseQuestionDialog({
  exporting,
  onExportAndClose,
  onCloseWithoutExporting,
  onCancel,
}: DialogProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const openedFrom = useRef<Element | null>(null);
  if (openedFrom.current === null) openedFrom.current = document.activeElement;

  useEffect(() => {
    const element = dialog.current;
    if (element === null) return;
    if (!element.open) element.showModal();
    const before = openedFrom.current;
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, []);

  return (
    <dialog
      ref={dialog}
      className="close-question"
      role="alertdialog"
      aria-modal="true"
      aria-labelledby="close-question-title"
      aria-describedby="close-question-text"
      // Escape: the dialog's own cancel, which would close it without us.
      onCancel={(event) => {
        event.preventDefault();
        onCancel();
      }}
    >
      <h2 id="close-question-title" className="close-question-title">
        Close with unexported changes?
      </h2>
      <p id="close-question-text" className="close-question-text">
        {exporting
          ? 'Exporting the dialogue…'
          : 'This dialogue has changes that no export has written. Closing the window loses them.'}
      </p>
      <div className="close-question-actions">
        <button
          type="button"
          className="toolbar-button"
          onClick={onExportAndClose}
          disabled={exporting}
          autoFocus
        >
          Export and close
        </button>
        <button
          type="button"
          className="toolbar-button"
          onClick={onCloseWithoutExporting}
          disabled={exporting}
        >
          Close without exporting
        </button>
        <button type="button" className="toolbar-button" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </dialog>
  );
}
