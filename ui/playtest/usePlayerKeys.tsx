import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { responseForKey } from './testSession.ts';

/**
 * The player's keyboard: on every step the focus starts on the first response (or, at the end
 * of a conversation, on the way out), the digits 1 to 9 pick that response, and the
 * arrows move between responses instead of scrolling the page.
 */
export function usePlayerKeys(
  view: RefObject<HTMLElement | null>,
  path: readonly string[],
  responseCount: number,
  choose: (index: number) => void,
): void {
  useLayoutEffect(() => {
    view.current
      ?.querySelector<HTMLElement>('.player-option-button, .overlay-controls button')
      ?.focus();
  }, [view, path]);

  const latest = useRef({ responseCount, choose });
  useEffect(() => {
    latest.current = { responseCount, choose };
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || event.defaultPrevented) return;
      const index = responseForKey(event.key, latest.current.responseCount);
      if (index !== null) {
        event.preventDefault();
        if (!event.repeat) latest.current.choose(index);
        return;
      }
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      const buttons = [
        ...(view.current?.querySelectorAll<HTMLElement>('.player-option-button') ?? []),
      ];
      if (buttons.length === 0) return;
      event.preventDefault();
      const at = buttons.indexOf(document.activeElement as HTMLElement);
      const step = event.key === 'ArrowDown' ? 1 : -1;
      const next = at < 0 ? 0 : Math.max(0, Math.min(buttons.length - 1, at + step));
      buttons[next]?.focus();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [view]);
}
