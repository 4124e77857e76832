interface Props {
  canUndo: boolean;
  canRedo: boolean;
  onUndo: () => void;
  onRedo: () => void;
}

/** Takes the last change of the document back, or does again what was taken back. */
export function UndoControls({ canUndo, canRedo, onUndo, onRedo }: Props) {
  return (
    <div className="undo-controls" role="group" aria-label="History">
      <button
        type="button"
        className="toolbar-button"
        aria-label="Undo"
        title="Undo (Ctrl+Z)"
        disabled={!canUndo}
        onClick={onUndo}
      >
        [ Undo ]
      </button>
      <button
        type="button"
        className="toolbar-button"
        aria-label="Redo"
        title="Redo (Ctrl+Shift+Z, Ctrl+Y)"
        disabled={!canRedo}
        onClick={onRedo}
      >
        [ Redo ]
      </button>
    </div>
  );
}
