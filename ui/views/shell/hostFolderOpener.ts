/** The message channel the host registers for showing a saved file's folder. */
export const OPEN_FOLDER_CHANNEL = 'kvxOpenFolder';

interface MessageHandler {
  postMessage(message: unknown): void;
}

/** The host's message channel, or undefined where no host listens (a plain browser). */
export function hostMessageChannel(scope: object): MessageHandler | undefined {
  const handlers = (scope as { webkit?: { messageHandlers?: Record<string, unknown> } }).webkit
    ?.messageHandlers;
  const handler = handlers?.[OPEN_FOLDER_CHANNEL] as MessageHandler | undefined;
  return typeof handler?.postMessage === 'function' ? handler : undefined;
}

/**
 * Asks the host to show the folder of the export it reported under `id` (the host never takes a
 * path from the page). Undefined where no host listens, as in a plain browser.
 */
export function hostFolderOpener(scope: object): ((id: number) => void) | undefined {
  const handler = hostMessageChannel(scope);
  if (handler === undefined) return undefined;
  return (id) => handler.postMessage(id);
}
