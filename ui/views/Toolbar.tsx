// TEMPORARY placeholder: filled in by its own issue.
import type { DialogueFile } from '../document/index.ts';
interface Props {
  onNew: () => void;
  onImport: (text: string) => void;
  dialogueFile: DialogueFile;
  onTest: () => void;
  onMainMenu: () => void;
}

export function Toolbar(_props: Props) {
  return <div>Toolbar</div>;
}
