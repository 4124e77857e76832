import { useEffect, useMemo, useRef, type Dispatch } from 'react';
import {
  parseDialogueScriptInSlices,
  type DialogueDetails,
  type DialogueFile,
} from '../../document/index.ts';
import { importErrorMessage, type Update } from '../state/appState.ts';
import { typingBurstName, type UndoableAction } from '../state/undoHistory.ts';
import type { ViewId } from '../state/viewIds.ts';
import type { PickedText } from './useDialogueFilePicker.ts';
import { forgetRecoveryCopy } from './useRecoveryCopy.ts';

/**
 * Every handler the root view hands to its views, each a dispatch of one action to the
 * application state. Made once per page, so memoised views never redraw for a new handler.
 */
export function useAppHandlers(dispatch: Dispatch<UndoableAction>) {
  // A large script is read over several tasks; whatever the writer did last (another load,
  // a new document) wins over a read still under way.
  const lastOpen = useRef(0);
  // Counted outside the state: a focus move changes nothing on screen, so it redraws nothing.
  const focusMoves = useRef(0);
  useEffect(() => {
    const onFocusIn = () => focusMoves.current++;
    window.addEventListener('focusin', onFocusIn);
    return () => window.removeEventListener('focusin', onFocusIn);
  }, []);
  return useMemo(
    () => ({
      setView: (view: ViewId) => dispatch({ type: 'setView', view }),
      // A keystroke names its field, so the history makes one step of a burst of typing.
      setFile: (update: Update<DialogueFile>, typingField?: string) =>
        dispatch({
          type: 'setFile',
          update,
          ...(typingField !== undefined && {
            typing: {
              field: typingBurstName(typingField, focusMoves.current),
              at: performance.now(),
            },
          }),
        }),
      setHistory: (update: Update<readonly string[]>) => dispatch({ type: 'setHistory', update }),
      onNew: () => {
        lastOpen.current++;
        forgetRecoveryCopy();
        dispatch({ type: 'new' });
      },
      onImport: (picked: PickedText) => {
        const open = ++lastOpen.current;
        picked
          .then((text) => {
            // An empty or unreadable file changes nothing, as if it had not been picked.
            if (text === '' || open !== lastOpen.current) return undefined;
            return parseDialogueScriptInSlices(text).then((loaded: DialogueFile) => {
              if (open !== lastOpen.current) return;
              forgetRecoveryCopy();
              dispatch({ type: 'imported', file: loaded });
            });
          })
          .catch((error: unknown) => {
            console.error('NPD Parsing Error:', error);
            if (open === lastOpen.current) {
              dispatch({ type: 'importFailed', message: importErrorMessage(error) });
            }
          });
      },
      // A translation opens as a load does, but no file holds it yet: it is at stake, and the
      // recovery copy stays.
      onTranslated: (translated: DialogueFile) => {
        lastOpen.current++;
        dispatch({ type: 'imported', file: translated, inNoFile: true });
      },
      onMainMenu: () => dispatch({ type: 'setView', view: 'front_page' }),
      onResume: () => dispatch({ type: 'resume' }),
      onTest: () => dispatch({ type: 'test' }),
      onStartTest: (nodeId: string) => dispatch({ type: 'startTest', nodeId }),
      onCancel: () => dispatch({ type: 'cancelTest' }),
      onExit: () => dispatch({ type: 'exitTest' }),
      onNodeClick: (nodeId: string) => dispatch({ type: 'nodeClick', nodeId }),
      onRenameNode: (from: string, to: string) => dispatch({ type: 'renameNode', from, to }),
      onSaveDetails: (details: DialogueDetails) => dispatch({ type: 'updateDetails', details }),
      onUndo: () => dispatch({ type: 'undo' }),
      onRedo: () => dispatch({ type: 'redo' }),
    }),
    [dispatch],
  );
}
