// TEMPORARY placeholder: filled in by its own issue.
import type { Dispatch, SetStateAction } from 'react';
import type { DialogueFile } from '../document/index.ts';
interface Props {
  file: DialogueFile;
  setFile: Dispatch<SetStateAction<DialogueFile>>;
  history: readonly string[];
  setHistory: Dispatch<SetStateAction<readonly string[]>>;
}

export function DialogueEditor(_props: Props) {
  return <div>DialogueEditor</div>;
}
