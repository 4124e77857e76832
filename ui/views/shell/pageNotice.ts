/**
 * A short message at the foot of the window about something the writer just did (what a delete
 * took with it, what a paste or a translation brought). Any view may raise one; the notice view
 * shows the latest.
 */
export const PAGE_NOTICE_EVENT = 'kvx-page-notice';

export interface PageNotice {
  readonly text: string;
  /** An error stays until dismissed; information goes by itself. */
  readonly tone: 'info' | 'error';
}

export function showPageNotice(notice: PageNotice, target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent<PageNotice>(PAGE_NOTICE_EVENT, { detail: notice }));
}
