import { ArrowLeftIcon } from './icons.tsx';

interface Props {
  nodeId: string;
  canGoBack: boolean;
  message: string | null;
  onBack: () => void;
}

/** The node's title with the back step, and the last suggestion failure. */
export function EditorHeader({ nodeId, canGoBack, message, onBack }: Props) {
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
      {message !== null && <p className="editor-message">{message}</p>}
    </div>
  );
}
