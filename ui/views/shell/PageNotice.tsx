import { useCallback, useEffect, useState, type FocusEvent } from 'react';
import { PAGE_NOTICE_EVENT, type PageNotice as Notice } from './pageNotice.ts';
import './exportNotice.css';
import './pageNotice.css';

/** How long an information notice stays when nobody points at it or focuses it. */
export const PAGE_NOTICE_SHOWN_MS = 6000;

interface Shown {
  readonly notice: Notice;
  /** Tells two equal notices apart, so each one gets its full time. */
  readonly serial: number;
}

function isNotice(detail: unknown): detail is Notice {
  const notice = detail as Partial<Notice> | null | undefined;
  return typeof notice?.text === 'string' && (notice.tone === 'info' || notice.tone === 'error');
}

/**
 * The latest notice a view raised (see showPageNotice), at the foot of the window. Information
 * goes by itself after a few seconds; an error stays until dismissed.
 */
export function PageNotice() {
  const [shown, setShown] = useState<Shown>();
  const [heardAny, setHeardAny] = useState(false);
  const [held, setHeld] = useState({ hovered: false, focused: false });

  useEffect(() => {
    let serial = 0;
    const onNotice = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      if (!isNotice(detail)) return;
      serial += 1;
      setShown({ notice: detail, serial });
      setHeardAny(true);
    };
    window.addEventListener(PAGE_NOTICE_EVENT, onNotice);
    return () => window.removeEventListener(PAGE_NOTICE_EVENT, onNotice);
  }, []);

  const dismiss = useCallback(() => {
    setShown(undefined);
    // Its button goes with it, and a removed element reports neither blur nor mouse leave.
    setHeld({ hovered: false, focused: false });
  }, []);

  const waiting = held.hovered || held.focused;
  useEffect(() => {
    if (shown === undefined || shown.notice.tone !== 'info' || waiting) return;
    const timer = setTimeout(dismiss, PAGE_NOTICE_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [shown, waiting, dismiss]);

  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget)) {
      setHeld((was) => ({ ...was, focused: false }));
    }
  }, []);

  // Nothing before the first notice; after it the status line stays, for screen readers.
  if (!heardAny) return null;
  const notice = shown?.notice;
  return (
    <div
      className={`page-notice${notice === undefined ? ' empty' : ''}${notice?.tone === 'error' ? ' failed' : ''}`}
      onMouseEnter={() => setHeld((was) => ({ ...was, hovered: true }))}
      onMouseLeave={() => setHeld((was) => ({ ...was, hovered: false }))}
      onFocus={() => setHeld((was) => ({ ...was, focused: true }))}
      onBlur={onBlur}
    >
      {/* Stays in the page once there, so screen readers announce every later notice. */}
      <p className="page-notice-text" role="status">
        {notice?.text}
      </p>
      {notice !== undefined && (
        <button
          type="button"
          className="toolbar-button"
          aria-label="Dismiss Notice"
          onClick={dismiss}
        >
          [ Dismiss ]
        </button>
      )}
    </div>
  );
}
