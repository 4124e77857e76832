/** The system clipboard as the branch commands use it: plain text only. */
export interface TextClipboard {
  writeText(text: string): Promise<void>;
  readText(): Promise<string>;
}

/** The page's clipboard, or undefined where the engine offers none (an insecure page). */
export function systemClipboard(): TextClipboard | undefined {
  return typeof navigator !== 'undefined' && navigator.clipboard !== undefined
    ? navigator.clipboard
    : undefined;
}

/** Whether keys typed now go into a text field (where Ctrl+V is the field's own paste). */
export function typingInField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return !['button', 'checkbox', 'radio', 'submit', 'reset', 'range', 'color', 'file'].includes(
    target.type,
  );
}
