import {
  useCallback,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type Dispatch,
  type ReactNode,
  type SetStateAction,
} from 'react';
import {
  addResponse,
  linkResponse,
  updateNodeField,
  updateOptionField,
  type DialogueFile,
} from '../../document/index.ts';
import { EditorHeader } from './EditorHeader.tsx';
import { MissingNodeScreen } from './MissingNodeScreen.tsx';
import { NodeFields } from './NodeFields.tsx';
import { NodePicker } from './NodePicker.tsx';
import type { OptionFieldChange } from './OptionCard.tsx';
import { PlayerResponses } from './PlayerResponses.tsx';
import { useReactionTokens } from './useReactionTokens.ts';
import { useFocusNewResponse } from './useFocusNewResponse.ts';
import { useLineSuggestion } from './useLineSuggestion.ts';
import { typingField } from '../state/undoHistory.ts';
import type { DocumentOperations } from './useDocumentOperations.ts';
import './editor.css';
import './documentOperations.css';

interface Props {
  file: DialogueFile;
  /** With `typingField` (see `typingField`) a keystroke in that field, for the undo history. */
  setFile: (update: SetStateAction<DialogueFile>, typingField?: string) => void;
  history: readonly string[];
  setHistory: Dispatch<SetStateAction<readonly string[]>>;
  /** Renames node `from` everywhere; absent, the heading offers no rename. */
  onRenameNode?: (from: string, to: string) => void;
  /** Controls of the whole editor, shown in the node's heading row after its own. */
  headerControls?: ReactNode;
  /** The node and response operations; absent, the editor offers none. */
  operations?: DocumentOperations;
}

/**
 * Edits the node at the end of `history`. Every change goes straight into the document
 * held by App, applied to the latest value; the panel keeps no copy of it.
 */
export function DialogueEditor({
  file,
  setFile,
  history,
  setHistory,
  onRenameNode,
  headerControls,
  operations,
}: Props) {
  const suggestion = useLineSuggestion(setFile);
  const nodeId = history[history.length - 1] ?? file.rootId;
  const node = file.tree.get(nodeId);
  const npcName = file.metadata.get('NPCName') ?? '';
  const panelContent = useRef<HTMLDivElement>(null);
  const responseCount = node?.options.length ?? 0;
  const expectNewResponse = useFocusNewResponse(panelContent, nodeId, responseCount);
  // Set by "JUMP TO: ": the writer goes on with the new node's line.
  const lineAfterJump = useRef(false);

  // A move along the path shows the new node from its top, not at the old node's scroll position.
  useLayoutEffect(() => {
    panelContent.current?.parentElement?.scrollTo({ top: 0, left: 0 });
    if (!lineAfterJump.current) return;
    lineAfterJump.current = false;
    panelContent.current?.querySelector<HTMLTextAreaElement>('#line')?.focus();
  }, [history]);

  // Handlers change only with the node, so the memoised responses skip keystrokes elsewhere.
  const onLineChange = useCallback(
    (line: string) =>
      setFile(
        (latest) => updateNodeField(latest, nodeId, 'line', line),
        typingField(nodeId, 'line'),
      ),
    [setFile, nodeId],
  );
  const onNotesChange = useCallback(
    (notes: string) =>
      setFile(
        (latest) => updateNodeField(latest, nodeId, 'notes', notes),
        typingField(nodeId, 'notes'),
      ),
    [setFile, nodeId],
  );
  const onWtgChange = useCallback(
    (isWtg: boolean) => setFile((latest) => updateNodeField(latest, nodeId, 'is_wtg', isWtg)),
    [setFile, nodeId],
  );
  const onOptionFieldChange = useCallback<OptionFieldChange>(
    (optionId, field, value) =>
      setFile(
        (latest) => updateOptionField(latest, nodeId, optionId, field, value),
        typingField(nodeId, field, optionId),
      ),
    [setFile, nodeId],
  );
  const onAddResponse = useCallback(() => {
    expectNewResponse(responseCount);
    setFile((latest) => addResponse(latest, nodeId));
  }, [setFile, nodeId, expectNewResponse, responseCount]);
  const onJump = useCallback(
    (targetId: string) => {
      lineAfterJump.current = true;
      setHistory((latest) => [...latest, targetId]);
    },
    [setHistory],
  );
  const onBack = useCallback(
    () => setHistory((latest) => (latest.length > 1 ? latest.slice(0, -1) : latest)),
    [setHistory],
  );
  // The list of existing nodes for "Link Response"; it belongs to the node it was opened on.
  const [linkingFrom, setLinkingFrom] = useState<string | null>(null);
  const linking = linkingFrom === nodeId;
  const linkButton = useRef<HTMLButtonElement>(null);
  const linkListId = useId();
  const onLinkResponse = useCallback(
    () => setLinkingFrom((open) => (open === nodeId ? null : nodeId)),
    [nodeId],
  );
  const closeLinking = useCallback(() => {
    setLinkingFrom(null);
    linkButton.current?.focus();
  }, []);
  const onLinkPicked = useCallback(
    (targetId: string) => {
      expectNewResponse(responseCount);
      setFile((latest) => linkResponse(latest, nodeId, targetId));
      setLinkingFrom(null);
    },
    [setFile, nodeId, expectNewResponse, responseCount],
  );
  const reactions = useReactionTokens(file.tree);
  const rootId = file.rootId;
  const onResetToRoot = useCallback(() => setHistory([rootId]), [setHistory, rootId]);

  if (node === undefined) {
    return <MissingNodeScreen history={history} onResetToRoot={onResetToRoot} />;
  }

  // The prompt needs a name to address; the label shows that none is set.
  const onSuggest = () => suggestion.suggest(file.tree, history, npcName === '' ? 'NPC' : npcName);

  return (
    <div className="dialogue-editor" ref={panelContent}>
      <EditorHeader
        nodeId={nodeId}
        canGoBack={history.length > 1}
        message={suggestion.message}
        onBack={onBack}
        file={file}
        onRename={onRenameNode}
        controls={headerControls}
        {...(operations !== undefined && {
          operations: {
            onDelete: operations.onDeleteNode,
            onDuplicate: operations.onDuplicateNode,
            onCopyBranch: operations.onCopyBranch,
            onPasteBranch: () => operations.onPasteBranch(),
          },
        })}
      />
      <NodeFields
        node={node}
        speakerName={npcName === '' ? 'N/A' : npcName}
        suggesting={suggestion.busy}
        onLineChange={onLineChange}
        onNotesChange={onNotesChange}
        onWtgChange={onWtgChange}
        onSuggest={onSuggest}
      />
      <PlayerResponses
        nodeId={node.id}
        options={node.options}
        onFieldChange={onOptionFieldChange}
        onJump={onJump}
        onAddResponse={onAddResponse}
        onLinkResponse={onLinkResponse}
        linkOpen={linking}
        linkButton={linkButton}
        linkListId={linkListId}
        reactionListId={reactions.listId}
        onReactionFocus={reactions.refresh}
        {...(operations !== undefined && {
          onRemove: operations.onRemoveResponse,
          onMove: operations.onMoveResponse,
        })}
      />
      <datalist id={reactions.listId}>
        {reactions.tokens.map((token) => (
          <option key={token} value={token} />
        ))}
      </datalist>
      {linking && (
        <div id={linkListId} className="link-response-panel">
          <NodePicker
            tree={file.tree}
            label="Link Response to node"
            prompt="LINK TO: pick the node this response leads to"
            onPick={onLinkPicked}
            onClose={closeLinking}
          />
        </div>
      )}
    </div>
  );
}
