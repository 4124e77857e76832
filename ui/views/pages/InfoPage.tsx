import { useId, type ReactNode } from 'react';
import { ArrowLeftIcon } from '../shell/icons.tsx';
import './infoPages.css';
import type { ViewId } from '../state/viewIds.ts';

interface Props {
  title: string;
  setView: (view: ViewId) => void;
  children: ReactNode;
}

/** The frame shared by the read-only pages: a back button, the title, scrolling content. */
export function InfoPage({ title, setView, children }: Props) {
  const titleId = useId();
  return (
    <div className="page-container">
      <div className="page-header">
        <button type="button" className="back-button" onClick={() => setView('front_page')}>
          <ArrowLeftIcon />
          <span>Main Menu</span>
        </button>
        <h3 className="font-special-elite" id={titleId}>
          {title}
        </h3>
      </div>
      {/* A tab stop of its own, so the keyboard can scroll what the mouse wheel scrolls. */}
      <div className="page-content" role="region" aria-labelledby={titleId} tabIndex={0}>
        {children}
      </div>
    </div>
  );
}
