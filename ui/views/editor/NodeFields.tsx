import type { DialogueNode } from '../../document/index.ts';
import { SparklesIcon } from '../shell/icons.tsx';

interface Props {
  node: DialogueNode;
  speakerName: string;
  suggesting: boolean;
  onLineChange: (line: string) => void;
  onNotesChange: (notes: string) => void;
  onWtgChange: (isWtg: boolean) => void;
  onSuggest: () => void;
}

/** The current node's own fields: speaker, NPC line with the AI button, notes and flag. */
export function NodeFields({
  node,
  speakerName,
  suggesting,
  onLineChange,
  onNotesChange,
  onWtgChange,
  onSuggest,
}: Props) {
  return (
    <div className="editor-section">
      <div className="form-field">
        <label>{`SPEAKER: ${speakerName}`}</label>
      </div>
      <div className="form-field">
        <label htmlFor="line">NPC Line</label>
        <div className="line-row">
          <textarea
            id="line"
            value={node.line}
            onChange={(event) => onLineChange(event.target.value)}
          />
          <button
            type="button"
            className="button icon-button"
            title="Suggest Reply with AI"
            disabled={suggesting}
            onClick={onSuggest}
          >
            {suggesting ? '...' : <SparklesIcon />}
          </button>
        </div>
      </div>
      <div className="form-field">
        <label htmlFor="notes">Node Notes</label>
        <input
          id="notes"
          type="text"
          value={node.notes}
          onChange={(event) => onNotesChange(event.target.value)}
        />
      </div>
      <div className="form-field-inline">
        <input
          id="is_wtg"
          type="checkbox"
          checked={node.is_wtg}
          onChange={(event) => onWtgChange(event.target.checked)}
        />
        <label htmlFor="is_wtg">Is WTG (Walk-To-Gump)</label>
      </div>
    </div>
  );
}
