import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, type Dispatch } from 'react';
import {
  branchOf,
  branchScript,
  countMatches,
  deleteNode,
  pasteBranch,
  readBranch,
  replaceNext,
  type TextReplace,
} from '../../document/index.ts';
import { showPageNotice } from '../shell/pageNotice.ts';
import type { AppAction, AppState } from '../state/appState.ts';
import { systemClipboard, typingInField } from './branchClipboard.ts';

/** What the editor's operation controls call; each is one change of the document. */
export interface DocumentOperations {
  onRemoveResponse: (optionId: string) => void;
  onMoveResponse: (optionId: string, offset: number) => void;
  onDeleteNode: () => void;
  onDuplicateNode: () => void;
  onCopyBranch: () => void;
  /** Pastes `text`, or what the clipboard holds when no text is given. */
  onPasteBranch: (text?: string) => void;
  /** Whether anything was replaced. */
  onReplace: (replace: TextReplace, all: boolean) => boolean;
}

/**
 * Runs `task` in a task of its own after the next frame, so the work before it and the work it
 * starts are never one long stretch without a frame. A page that draws no frames (hidden) still
 * gets it, a little later.
 */
function afterAFrame(task: () => void): void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    task();
  };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 250);
}

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

function reason(error: unknown): string {
  const message = (error as { message?: unknown } | null)?.message;
  // The engine's own sentence, without its full stop: the notice puts its own.
  return typeof message === 'string' && message !== ''
    ? message.replace(/\.+$/, '')
    : 'the engine refused';
}

/**
 * The editor's document operations on the latest state, with the notice each one gives. While
 * the editor shows, Ctrl+V outside a text field pastes a branch from the clipboard.
 */
export function useDocumentOperations(
  state: AppState,
  dispatch: Dispatch<AppAction>,
): DocumentOperations {
  const latest = useRef(state);
  useLayoutEffect(() => {
    latest.current = state;
  });
  const currentOf = (now: AppState) => now.history[now.history.length - 1] ?? now.file.rootId;

  const onRemoveResponse = useCallback(
    (optionId: string) =>
      dispatch({ type: 'removeResponse', nodeId: currentOf(latest.current), optionId }),
    [dispatch],
  );
  const onMoveResponse = useCallback(
    (optionId: string, offset: number) =>
      dispatch({ type: 'moveResponse', nodeId: currentOf(latest.current), optionId, offset }),
    [dispatch],
  );
  const onDeleteNode = useCallback(() => {
    const now = latest.current;
    const nodeId = currentOf(now);
    const { file, removedResponses } = deleteNode(now.file, nodeId);
    if (file === now.file) return;
    // Shown in a task of its own: with a large document the delete and the new picture are
    // each a long piece of work.
    afterAFrame(() => {
      dispatch({ type: 'deleteNode', nodeId, prepared: { from: now.file, file } });
      showPageNotice({
        text: `Deleted node "${nodeId}" and ${plural(removedResponses, 'response', 'responses')} that led to it.`,
        tone: 'info',
      });
    });
  }, [dispatch]);
  const onDuplicateNode = useCallback(
    () => dispatch({ type: 'duplicateNode', nodeId: currentOf(latest.current) }),
    [dispatch],
  );
  const onCopyBranch = useCallback(() => {
    const now = latest.current;
    const nodeId = currentOf(now);
    if (!now.file.tree.has(nodeId)) return;
    const count = branchOf(now.file, nodeId).length;
    const clipboard = systemClipboard();
    if (clipboard === undefined) {
      showPageNotice({ text: 'This page has no clipboard to copy to.', tone: 'error' });
      return;
    }
    clipboard.writeText(branchScript(now.file, nodeId)).then(
      () =>
        showPageNotice({
          text: `Copied the branch of "${nodeId}" (${plural(count, 'node', 'nodes')}).`,
          tone: 'info',
        }),
      (error: unknown) =>
        showPageNotice({ text: `Could not copy the branch: ${reason(error)}.`, tone: 'error' }),
    );
  }, []);

  // A large branch is read, added and shown in three tasks, so the page keeps drawing between.
  const pasteText = useCallback(
    (text: string) => {
      const read = readBranch(text);
      if ('error' in read) {
        showPageNotice({ text: read.error, tone: 'error' });
        return;
      }
      const { branch } = read;
      afterAFrame(() => {
        const now = latest.current;
        const nodeId = currentOf(now);
        if (!now.file.tree.has(nodeId)) return;
        const pasted = pasteBranch(now.file, nodeId, branch);
        afterAFrame(() => {
          dispatch({
            type: 'pasteBranch',
            nodeId,
            branch,
            prepared: { from: now.file, file: pasted.file },
          });
          showPageNotice({
            text:
              `Pasted ${plural(pasted.nodes, 'node', 'nodes')} under "${nodeId}"` +
              (pasted.placeholders === 0
                ? '.'
                : `; ${plural(pasted.placeholders, 'placeholder', 'placeholders')} made for links to nodes the text does not hold.`),
            tone: 'info',
          });
        });
      });
    },
    [dispatch],
  );
  const onPasteBranch = useCallback(
    (text?: string) => {
      if (text !== undefined) {
        pasteText(text);
        return;
      }
      const clipboard = systemClipboard();
      if (clipboard === undefined) {
        showPageNotice({ text: 'This page has no clipboard to paste from.', tone: 'error' });
        return;
      }
      clipboard.readText().then(pasteText, (error: unknown) =>
        showPageNotice({
          text: `Could not read the clipboard: ${reason(error)}.`,
          tone: 'error',
        }),
      );
    },
    [pasteText],
  );

  const onReplace = useCallback(
    (replace: TextReplace, all: boolean) => {
      const now = latest.current;
      const count = all
        ? countMatches(now.file, replace)
        : replaceNext(now.file, replace, currentOf(now)).count;
      if (count > 0) dispatch({ type: 'replaceText', replace, all });
      if (all || count === 0) {
        showPageNotice({
          text:
            count === 0 ? 'Nothing to replace.' : `Replaced ${plural(count, 'place', 'places')}.`,
          tone: 'info',
        });
      }
      return count > 0;
    },
    [dispatch],
  );

  // Ctrl+V on the editor outside a text field: the paste event carries the text itself, so no
  // permission to read the clipboard is needed.
  const inEditor = state.view === 'editor';
  useEffect(() => {
    if (!inEditor) return;
    const onPaste = (event: ClipboardEvent) => {
      if (typingInField(event.target) || typingInField(document.activeElement)) return;
      const text = event.clipboardData?.getData('text/plain');
      if (text === undefined) return;
      event.preventDefault();
      pasteText(text);
    };
    document.addEventListener('paste', onPaste);
    return () => document.removeEventListener('paste', onPaste);
  }, [inEditor, pasteText]);

  return useMemo(
    () => ({
      onRemoveResponse,
      onMoveResponse,
      onDeleteNode,
      onDuplicateNode,
      onCopyBranch,
      onPasteBranch,
      onReplace,
    }),
    [
      onRemoveResponse,
      onMoveResponse,
      onDeleteNode,
      onDuplicateNode,
      onCopyBranch,
      onPasteBranch,
      onReplace,
    ],
  );
}
