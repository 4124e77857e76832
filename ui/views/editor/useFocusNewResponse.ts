import { useCallback, useLayoutEffect, useRef, type RefObject } from 'react';

/**
 * Moves the keyboard to the player text of a response just added, with its text selected, so
 * typing replaces "New player response...". `expectNewResponse` is called with the node and
 * its count of responses before the edit; the focus moves once the node shows more.
 */
export function useFocusNewResponse(
  panel: RefObject<HTMLElement | null>,
  nodeId: string,
  responseCount: number,
): (countBefore: number) => void {
  const awaited = useRef<{ nodeId: string; countBefore: number } | null>(null);

  useLayoutEffect(() => {
    const wanted = awaited.current;
    if (wanted === null) return;
    if (wanted.nodeId !== nodeId) {
      awaited.current = null;
      return;
    }
    if (responseCount <= wanted.countBefore) return;
    awaited.current = null;
    const fields = panel.current?.querySelectorAll<HTMLInputElement>(
      '.option-card input[placeholder="Player Text"]',
    );
    const field = fields?.[fields.length - 1];
    field?.focus();
    field?.select();
  }, [panel, nodeId, responseCount]);

  return useCallback(
    (countBefore: number) => {
      awaited.current = { nodeId, countBefore };
    },
    [nodeId],
  );
}
