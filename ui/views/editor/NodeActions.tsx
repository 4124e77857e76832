import { useId } from 'react';

interface Props {
  isRoot: boolean;
  onDelete: () => void;
  onDuplicate: () => void;
  onCopyBranch: () => void;
  onPasteBranch: () => void;
}

/** The node's operations, in a row of their own under its title. */
export function NodeActions({ isRoot, onDelete, onDuplicate, onCopyBranch, onPasteBranch }: Props) {
  const reasonId = useId();
  return (
    <div className="node-actions" role="group" aria-label="Node operations">
      {/* Kept focusable at the root, so the reason can be heard there. */}
      <button
        type="button"
        className="toolbar-button"
        aria-label="Delete Node"
        aria-disabled={isRoot}
        aria-describedby={isRoot ? reasonId : undefined}
        title={isRoot ? 'The root node cannot be deleted.' : undefined}
        onClick={isRoot ? undefined : onDelete}
      >
        [ Delete ]
      </button>
      {isRoot && (
        <span id={reasonId} className="visually-hidden">
          The root node cannot be deleted: the conversation begins there.
        </span>
      )}
      <button
        type="button"
        className="toolbar-button"
        aria-label="Duplicate Node"
        onClick={onDuplicate}
      >
        [ Duplicate ]
      </button>
      <button
        type="button"
        className="toolbar-button"
        title="Copy this node and the nodes only it leads to, as script text"
        onClick={onCopyBranch}
      >
        [ Copy Branch ]
      </button>
      <button
        type="button"
        className="toolbar-button"
        title="Add the branch on the clipboard under this node (Ctrl+V)"
        aria-keyshortcuts="Control+V"
        onClick={onPasteBranch}
      >
        [ Paste Branch ]
      </button>
    </div>
  );
}
