import {
  useCallback,
  useContext,
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type SetStateAction,
} from 'react';
import { suggestLine } from '../../ai/index.ts';
import { updateNodeField, type DialogueFile, type NodeMap } from '../../document/index.ts';
import { ServiceClientContext } from '../shell/ServiceClientContext.ts';

export const SUGGESTION_ERROR_MESSAGE = 'Failed to get suggestion from Gemini API.';

export interface LineSuggestion {
  /** A suggestion is under way: the button is disabled and shows "...". */
  readonly busy: boolean;
  /** The failure text of the last suggestion, until the next one starts. */
  readonly message: string | null;
  /** Asks for a line for the last node of `history` and stores it there when it comes. */
  readonly suggest: (tree: NodeMap, history: readonly string[], speaker: string) => void;
}

/**
 * The editor's AI button state. It belongs to the panel, not to a node, so moving between
 * nodes keeps it; leaving the editor view drops it with the panel.
 */
export function useLineSuggestion(setFile: Dispatch<SetStateAction<DialogueFile>>): LineSuggestion {
  const client = useContext(ServiceClientContext);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);

  // An answer can arrive after the panel is gone: it still lands in the document,
  // but the panel's own state went with the panel.
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const suggest = useCallback(
    (tree: NodeMap, history: readonly string[], speaker: string) => {
      const targetId = history[history.length - 1];
      if (targetId === undefined) return;
      setBusy(true);
      setMessage(null);
      void (async () => {
        try {
          if (client === null) throw new Error('No generative service client on this page.');
          const line = await suggestLine(tree, history, speaker, client);
          // Applied to the latest document, so edits made meanwhile stay; a node that is
          // gone by now leaves the document unchanged.
          setFile((latest) => updateNodeField(latest, targetId, 'line', line));
        } catch (error) {
          console.error(error);
          if (mounted.current) setMessage(SUGGESTION_ERROR_MESSAGE);
        } finally {
          if (mounted.current) setBusy(false);
        }
      })();
    },
    [client, setFile],
  );

  return { busy, message, suggest };
}
