import { nodeNameProblem, type DialogueFile } from '../../document/index.ts';
import { ArrowLeftIcon } from '../shell/icons.tsx';
import { NodeActions } from './NodeActions.tsx';
import { RenameNodeForm } from './RenameNodeForm.tsx';
import { useState, useRef, type ReactNode } from 'react';

interface Props {
  nodeId: string;
  canGoBack: boolean;
  message: string | null;
  onBack: () => void;
  /** The document, for checking a new name; with `onRename` the heading offers a rename. */
  file?: DialogueFile;
  onRename?: (from: string, to: string) => void;
  /** Controls of the whole editor, at the row's end (or under it in a narrow panel). */
  controls?: ReactNode;
  /** The node's operations; absent, the heading offers none. */
  operations?: Omit<Parameters<typeof NodeActions>[0], 'isRoot'>;
}

/** The node's title with the back step, the rename control, and the last suggestion failure. */
export function EditorHeader({
  nodeId,
  canGoBack,
  message,
  onBack,
  file,
  onRename,
  controls,
  operations,
}: Props) {
  // The node the rename form was opened for; moving to another node closes it.
  const [renaming, setRenaming] = useState<string | null>(null);
  const renameButton = useRef<HTMLButtonElement>(null);
  const canRename = file !== undefined && onRename !== undefined;
  const closeRename = () => {
    setRenaming(null);
    renameButton.current?.focus();
  };
  return (
    <div className="editor-header">
      <div className="editor-header-title">
        {canGoBack && (
          <button
            type="button"
            className="button icon-button secondary"
            aria-label="Back"
            onClick={onBack}
          >
            <ArrowLeftIcon />
          </button>
        )}
        <h3>{`Node: ${nodeId}`}</h3>
      </div>
      {/* Outside the title's row, so a long title keeps its width: the button goes under it. */}
      {canRename && (
        <button
          ref={renameButton}
          type="button"
          className="toolbar-button rename-button"
          aria-label="Rename Node"
          aria-expanded={renaming === nodeId}
          onClick={() => setRenaming(renaming === nodeId ? null : nodeId)}
        >
          [ Rename ]
        </button>
      )}
      {controls}
      {message !== null && <p className="editor-message">{message}</p>}
      {canRename && renaming === nodeId && (
        <RenameNodeForm
          key={nodeId}
          nodeId={nodeId}
          problemWith={(to) => nodeNameProblem(file, nodeId, to)}
          onRename={(to) => {
            onRename(nodeId, to);
            closeRename();
          }}
          onCancel={closeRename}
        />
      )}
      {/* After the heading's own parts, in a row of its own. */}
      {operations !== undefined && (
        <NodeActions {...operations} isRoot={file !== undefined && nodeId === file.rootId} />
      )}
    </div>
  );
}
