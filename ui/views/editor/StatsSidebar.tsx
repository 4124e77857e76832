import { useRef, useState } from 'react';
import {
  dialogueDetails,
  nodeCount,
  type DialogueDetails,
  type DialogueFile,
  type Problem,
} from '../../document/index.ts';
import { DetailsForm } from './DetailsForm.tsx';
import { ProblemsPanel } from './ProblemsPanel.tsx';
import { ScriptFigures } from './ScriptFigures.tsx';
import { TranslationPanel } from './TranslationPanel.tsx';
import './sidebar.css';

interface Props {
  file: DialogueFile;
  /** Sets the speaker and the place; absent, the sidebar offers no details form. */
  onSaveDetails?: (details: DialogueDetails) => void;
  /** Makes a node current; absent, the sidebar lists no problems. */
  onGoToNode?: (nodeId: string) => void;
  /** The document's problems (undefined while they are being checked). */
  problems?: readonly Problem[] | undefined;
  /** Opens a translated dialogue; absent, the sidebar offers no translation group. */
  onTranslated?: (file: DialogueFile) => void;
}

// Any fixed picture will do; without network its alternative text stands in.
const EMPLOYEE_PICTURE = 'https://picsum.photos/seed/cheerling/128/128';

function shown(value: string | undefined): string {
  return value === undefined || value === '' ? 'N/A' : value;
}

/** Speaker, location and size of the document, and the employee of the month. */
export function StatsSidebar({ file, onSaveDetails, onGoToNode, problems, onTranslated }: Props) {
  const [editing, setEditing] = useState(false);
  const editButton = useRef<HTMLButtonElement>(null);
  const closeForm = () => {
    setEditing(false);
    editButton.current?.focus();
  };
  return (
    <aside className="sidebar">
      <h3>STATS</h3>
      <div className="stats-grid">
        <span>NPC Name</span>
        <span>{shown(file.metadata.get('NPCName'))}</span>
        <span>Location</span>
        <span>{shown(file.metadata.get('Location'))}</span>
        <span>Nodes</span>
        <span>{nodeCount(file)}</span>
      </div>
      {onSaveDetails !== undefined && (
        <div className="details">
          <button
            ref={editButton}
            type="button"
            className="toolbar-button"
            aria-expanded={editing}
            onClick={() => setEditing(!editing)}
          >
            [ Edit Details ]
          </button>
          {editing && (
            <DetailsForm
              details={dialogueDetails(file)}
              onSave={(details) => {
                onSaveDetails(details);
                closeForm();
              }}
              onCancel={closeForm}
            />
          )}
        </div>
      )}
      {onGoToNode !== undefined && <ProblemsPanel problems={problems} onGoToNode={onGoToNode} />}
      <ScriptFigures file={file} />
      {onTranslated !== undefined && <TranslationPanel file={file} onTranslated={onTranslated} />}
      <div className="eotm-content">
        <hr />
        <h3>Employee of the Month</h3>
        <img src={EMPLOYEE_PICTURE} alt="Cheerling" width={128} height={128} />
        <p>CHEERLING</p>
        <p>For always demonstrating a positive attitude!</p>
      </div>
    </aside>
  );
}
