import { useEffect } from 'react';
import { heldClickWait, pressWaitsForTyping } from './typingBurst.ts';

const TEXT_INPUT_TYPES = new Set(['text', 'search', 'url', 'email', 'tel', 'password', 'number']);

function isTextField(element: Element | null): element is HTMLElement {
  if (element instanceof HTMLTextAreaElement) return true;
  if (element instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(element.type);
  return element instanceof HTMLElement && element.isContentEditable;
}

/**
 * Holds a click that comes while keys typed into a text field are still arriving, and lets it
 * through once they have stopped: the keys go where they were typed, and the click acts on the
 * text with all of them (see typingBurst.ts). The press keeps the keyboard in the field meanwhile.
 */
export function useClicksWaitForTyping(): void {
  useEffect(() => {
    let lastKeyAt = -Infinity;
    let held: { target: EventTarget; at: number } | null = null;
    let replaying = false;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const onKeyDown = () => {
      lastKeyAt = performance.now();
    };
    const onMouseDown = (event: MouseEvent) => {
      if (replaying || event.button !== 0) return;
      held = null;
      const field = document.activeElement;
      const waits = pressWaitsForTyping({
        now: performance.now(),
        lastKeyAt,
        typingInField: isTextField(field),
        onThatField: field !== null && event.target instanceof Node && field.contains(event.target),
      });
      if (!waits || event.target === null) return;
      // The keyboard stays in the field for the keys still to come.
      event.preventDefault();
      held = { target: event.target, at: performance.now() };
    };
    const onClick = (event: MouseEvent) => {
      if (replaying || held === null || event.target !== held.target) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const click = held;
      held = null;
      const init: MouseEventInit = {
        bubbles: true,
        cancelable: true,
        composed: true,
        view: window,
        detail: event.detail,
        clientX: event.clientX,
        clientY: event.clientY,
        screenX: event.screenX,
        screenY: event.screenY,
        button: event.button,
        buttons: event.buttons,
        ctrlKey: event.ctrlKey,
        shiftKey: event.shiftKey,
        altKey: event.altKey,
        metaKey: event.metaKey,
      };
      const letThrough = () => {
        const wait = heldClickWait(performance.now(), lastKeyAt, click.at);
        if (wait > 0) {
          timer = setTimeout(letThrough, wait);
          return;
        }
        const target = click.target;
        if (!(target instanceof Element) || !target.isConnected) return;
        // Where the press would have put the keyboard.
        target.closest<HTMLElement>('button, a[href], [tabindex]')?.focus();
        replaying = true;
        try {
          target.dispatchEvent(new MouseEvent('click', init));
        } finally {
          replaying = false;
        }
      };
      timer = setTimeout(letThrough, 0);
    };

    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('mousedown', onMouseDown, true);
    window.addEventListener('click', onClick, true);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('keydown', onKeyDown, true);
      window.removeEventListener('mousedown', onMouseDown, true);
      window.removeEventListener('click', onClick, true);
    };
  }, []);
}
