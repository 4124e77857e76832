import { hostMessageChannel } from './hostFolderOpener.ts';

/**
 * The function the host calls when the writer closes the window: true when the document holds
 * work no export has written (the page then asks what to do), false to let the window close.
 */
export const CLOSE_REQUESTED_FUNCTION = 'kvxCloseRequested';
/** What the page posts on the host's channel once the writer has answered. */
export const CLOSE_NOW_MESSAGE = 'kvx-close-now';
export const CLOSE_CANCELLED_MESSAGE = 'kvx-close-cancelled';

export interface HostCloseChannel {
  /** The writer chose to close: the host closes the window. */
  closeNow(): void;
  /** The writer kept the window: the next close asks again. */
  cancelled(): void;
}

/** The host's side of the close question; undefined in a plain browser. */
export function hostCloseChannel(scope: object): HostCloseChannel | undefined {
  const channel = hostMessageChannel(scope);
  if (channel === undefined) return undefined;
  return {
    closeNow: () => channel.postMessage(CLOSE_NOW_MESSAGE),
    cancelled: () => channel.postMessage(CLOSE_CANCELLED_MESSAGE),
  };
}
