import { useCallback, useEffect, useState, type FocusEvent } from 'react';
import { EXPORT_OUTCOME_EVENT, readExportOutcome, type ExportOutcome } from './exportOutcome.ts';
import './exportNotice.css';
import { hostFolderOpener } from './hostFolderOpener.ts';

/** How long a saved-file notice stays when nobody points at it or focuses it. */
export const NOTICE_SHOWN_MS = 8000;

interface Shown {
  readonly outcome: ExportOutcome;
  /** Tells two equal outcomes apart, so each one gets its full time. */
  readonly serial: number;
}

/**
 * Says where an export went, once the host reports it: the file, its folder and a way to open it,
 * or why it failed. Nothing shows before the first report (a plain browser never sends one).
 */
export function ExportNotice() {
  const [shown, setShown] = useState<Shown>();
  const [heardAny, setHeardAny] = useState(false);
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);

  useEffect(() => {
    let serial = 0;
    const onOutcome = (event: Event) => {
      const outcome = readExportOutcome((event as CustomEvent<unknown>).detail);
      if (outcome === undefined) return;
      serial += 1;
      setShown({ outcome, serial });
      setHeardAny(true);
    };
    window.addEventListener(EXPORT_OUTCOME_EVENT, onOutcome);
    return () => window.removeEventListener(EXPORT_OUTCOME_EVENT, onOutcome);
  }, []);

  const dismiss = useCallback(() => {
    setShown(undefined);
    // Its buttons go away with it, and a removed element reports neither blur nor mouse leave.
    setHovered(false);
    setFocused(false);
  }, []);

  // A saved file's notice goes by itself; it waits while pointed at or focused, so it can be
  // reached. A failure stays until dismissed: it must not pass unseen.
  const held = hovered || focused;
  useEffect(() => {
    if (shown === undefined || !shown.outcome.ok || held) return;
    const timer = setTimeout(dismiss, NOTICE_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [shown, held, dismiss]);

  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget)) setFocused(false);
  }, []);

  if (!heardAny) return null;
  const outcome = shown?.outcome;
  const openFolder = outcome?.ok ? hostFolderOpener(window) : undefined;
  return (
    <div
      className={`export-notice${outcome === undefined ? ' empty' : ''}${outcome?.ok === false ? ' failed' : ''}`}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={onBlur}
    >
      {/* Stays in the page once there, so screen readers announce every later outcome. */}
      <p className="export-notice-text" role="status">
        {outcome?.ok === true && (
          <>
            Saved <span className="export-notice-file">{outcome.fileName}</span> in{' '}
            <span className="export-notice-folder">{outcome.folder}</span>
          </>
        )}
        {outcome?.ok === false && outcome.message}
      </p>
      {outcome !== undefined && (
        <div className="export-notice-actions">
          {outcome.ok && openFolder !== undefined && (
            <button
              type="button"
              className="toolbar-button"
              onClick={() => {
                openFolder(outcome.id);
                dismiss();
              }}
            >
              [ Open Folder ]
            </button>
          )}
          <button type="button" className="toolbar-button" onClick={dismiss}>
            [ Dismiss ]
          </button>
        </div>
      )}
    </div>
  );
}
