// TEMPORARY placeholder: filled in by its own issue.
import type { Dispatch, SetStateAction } from 'react';
import type { DialogueFile } from '../document/index.ts';
interface Props {
  file: DialogueFile;
  history: readonly string[];
  setHistory: Dispatch<SetStateAction<readonly string[]>>;
  onExit: () => void;
}

export function PlayerView(_props: Props) {
  return <div>PlayerView</div>;
}
