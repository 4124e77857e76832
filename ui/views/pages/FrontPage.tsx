import { useEffect, useRef, useState } from 'react';
import './frontPage.css';
import { useDialogueFilePicker, type PickedText } from '../shell/useDialogueFilePicker.ts';
import { useMoreBelow } from './useMoreBelow.ts';
import type { ViewId } from '../state/viewIds.ts';

interface Props {
  setView: (view: ViewId) => void;
  onImport: (text: PickedText) => void;
  importError: string | null;
  onNew: () => void;
  /** Back to the document still held, once one was opened; null hides the entry. */
  onResume: (() => void) | null;
  /** After the page came back from a fault: what became of the dialogue in hand. */
  recoveryNote?: string | null;
}

/** The main menu the program opens with; also where a failed import is reported. */
export function FrontPage({
  setView,
  onImport,
  importError,
  onNew,
  onResume,
  recoveryNote = null,
}: Props) {
  const picker = useDialogueFilePicker(onImport);
  const errorRef = useRef<HTMLParagraphElement>(null);
  const [page, setPage] = useState<HTMLDivElement | null>(null);
  const moreBelow = useMoreBelow(page);

  // In a small window the line sits below the fold; a failed load must not go unseen.
  useEffect(() => {
    errorRef.current?.scrollIntoView({ block: 'nearest' });
  }, [importError]);

  return (
    <div className="page-container" ref={setPage}>
      <div className="front-page-content">
        <h1 className="font-special-elite">Welcome to the KVX</h1>
        <p>Cinderwake Dialogue Creator - Novaro Edition</p>
        <div className="menu-divider">Please select an option:</div>
        {recoveryNote !== null && (
          <p className="error-message recovery-note" role="alert">
            {recoveryNote}
          </p>
        )}
        <div className="main-menu">
          {onResume !== null && (
            <button type="button" className="menu-button" onClick={onResume}>
              [ RESUME DIALOGUE ]
            </button>
          )}
          <button type="button" className="menu-button" onClick={onNew}>
            [ NEW DIALOGUE ]
          </button>
          <button type="button" className="menu-button" onClick={picker.open}>
            [ LOAD DIALOGUE (.npd) ]
          </button>
          <button type="button" className="menu-button" onClick={() => setView('news')}>
            [ NEWS &amp; UPDATES ]
          </button>
          <button type="button" className="menu-button" onClick={() => setView('changelog')}>
            [ CHANGELOG ]
          </button>
          <button type="button" className="menu-button" onClick={() => setView('downloads')}>
            [ DOWNLOADS ]
          </button>
        </div>
        <input {...picker.inputProps} />
        {importError !== null && (
          <p className="error-message" role="alert" ref={errorRef}>
            {importError}
          </p>
        )}
      </div>
      <div className="page-footer-note">
        <p>This terminal is the property of Termak Industries.</p>
        <p>Unauthorized access is strictly prohibited.</p>
      </div>
      {/* In a low window entries or the note lie below the fold: say so at the bottom edge. */}
      {moreBelow && <div className="scroll-cue" aria-hidden="true" />}
    </div>
  );
}
