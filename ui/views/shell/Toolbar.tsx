import type { DialogueFile } from '../../document/index.ts';
import { downloadDialogue } from './downloadDialogue.ts';
import './toolbar.css';
import { useDialogueFilePicker, type PickedText } from './useDialogueFilePicker.ts';
import { useFileKeys } from './useFileKeys.ts';

interface Props {
  onNew: () => void;
  onImport: (text: PickedText) => void;
  dialogueFile: DialogueFile;
  onTest: () => void;
  onMainMenu: () => void;
}

/** The command row under the title in the editor and test views. */
export function Toolbar({ onNew, onImport, dialogueFile, onTest, onMainMenu }: Props) {
  const picker = useDialogueFilePicker(onImport);
  const exportDialogue = () => void downloadDialogue(dialogueFile);
  useFileKeys((command) => (command === 'export' ? exportDialogue() : picker.open()));

  return (
    <div className="toolbar">
      <button type="button" className="toolbar-button" onClick={onMainMenu}>
        [ Main Menu ]
      </button>
      <div className="toolbar-divider" />
      <button type="button" className="toolbar-button" onClick={onNew}>
        [ New ]
      </button>
      <button type="button" className="toolbar-button" onClick={picker.open}>
        [ Load .npd ]
      </button>
      <button type="button" className="toolbar-button" onClick={exportDialogue}>
        [ Export .npd ]
      </button>
      <div className="toolbar-divider" />
      <button type="button" className="toolbar-button" onClick={onTest}>
        [ Test Dialogue ]
      </button>
      <input {...picker.inputProps} />
    </div>
  );
}
