import { exportAddress, writeDialogueScript, type DialogueFile } from '../document/index.ts';

export const EXPORT_FILE_NAME = 'dialogue.npd';

/** Hands the document's script text to the web view as a download; nothing else changes. */
export function downloadDialogue(file: DialogueFile): void {
  const link = document.createElement('a');
  link.href = exportAddress(writeDialogueScript(file));
  link.download = EXPORT_FILE_NAME;
  link.click();
}
