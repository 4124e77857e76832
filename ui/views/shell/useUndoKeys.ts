import { useEffect, useLayoutEffect, useRef, type Dispatch } from 'react';
import type { DialogueFile } from '../../document/index.ts';
import { caretAfterChange } from '../state/caretAfterChange.ts';
import type { UndoableAction } from '../state/undoHistory.ts';

type TextField = HTMLInputElement | HTMLTextAreaElement;

/** Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo. The key read by letter, or by place on the board. */
function historyCommand(event: KeyboardEvent): 'undo' | 'redo' | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const letter = /^[a-z]$/i.test(event.key)
    ? event.key.toLowerCase()
    : event.code.slice(3).toLowerCase();
  if (letter === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (letter === 'y' && !event.shiftKey) return 'redo';
  return null;
}

function textFieldOf(element: Element | null): TextField | null {
  return element instanceof HTMLTextAreaElement || element instanceof HTMLInputElement
    ? element
    : null;
}

/**
 * Fields whose text is a draft not yet in the document (a new name, the details, a search)
 * keep the engine's own undo: the document's history has nothing of what is typed there.
 */
function holdsDraft(field: TextField): boolean {
  return (
    field.closest('form, [role="dialog"]') !== null || field.getAttribute('role') === 'combobox'
  );
}

/**
 * The history keys of the editor, also while a field of the document has focus: they replace
 * the field's own undo, which knows nothing of the other fields, nodes and structural steps.
 * A field showing text that an undo or redo replaced keeps its caret at the change.
 */
export function useUndoKeys(
  active: boolean,
  dispatch: Dispatch<UndoableAction>,
  file: DialogueFile,
  can: { readonly undo: boolean; readonly redo: boolean },
): void {
  const replacing = useRef<{ field: TextField; text: string } | null>(null);
  // Read by the key handler, so that a key with nothing to do leaves no caret to place later.
  const latest = useRef(can);
  useLayoutEffect(() => {
    latest.current = can;
  });

  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const command = historyCommand(event);
      if (command === null) return;
      const field = textFieldOf(document.activeElement);
      if (field !== null && holdsDraft(field)) return;
      // With nothing to take back the key still does nothing at all, not the field's undo.
      event.preventDefault();
      if (!latest.current[command]) return;
      replacing.current = field === null ? null : { field, text: field.value };
      dispatch({ type: command });
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [active, dispatch]);

  // Runs once the fields show the document an undo brought back, before the frame is painted.
  useLayoutEffect(() => {
    const replaced = replacing.current;
    replacing.current = null;
    if (replaced === null || document.activeElement !== replaced.field) return;
    const { field, text } = replaced;
    // Number fields have no caret to place.
    if (field.value === text || field.selectionStart === null) return;
    const caret = caretAfterChange(text, field.value);
    field.setSelectionRange(caret, caret);
  }, [file]);
}
