import { useEffect, useRef } from 'react';
import type { ViewId } from '../state/viewIds.ts';

/** Where the keyboard lands in each view: the first match in page order. */
const LANDING_CONTROL: Record<ViewId, string> = {
  front_page: '.main-menu button',
  news: '.page-header .back-button',
  changelog: '.page-header .back-button',
  downloads: '.page-header .back-button',
  editor: '#line, .node-missing button',
  test_setup: '.node-list-filter input, .node-list',
  player_view: '.player-option-button, .overlay-controls button',
};

/**
 * Keeps keyboard focus in the page when the view changes or the node path moves on: the
 * control that was pressed is often gone with the old view or node, which would drop focus to
 * the page itself. The first showing leaves focus alone, so the window opens as it looks.
 */
export function useFocusFollowsView(view: ViewId, history: readonly string[]): void {
  const shownView = useRef<ViewId | null>(null);
  useEffect(() => {
    const firstShowing = shownView.current === null;
    const viewChanged = !firstShowing && shownView.current !== view;
    shownView.current = view;
    if (firstShowing) return;
    const active = document.activeElement;
    const focusLost = active === null || active === document.body || !active.isConnected;
    if (!viewChanged && !focusLost) return;
    document.querySelector<HTMLElement>(`.app-main :is(${LANDING_CONTROL[view]})`)?.focus();
  }, [view, history]);
}
