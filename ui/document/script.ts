// TEMPORARY placeholder until the script reader and writer land (document issue).
import type { DialogueFile } from './model.ts';

export const INVALID_FILE_MESSAGE = 'Invalid or empty NPD file: No valid root node found.';

export function parseDialogueScript(_text: string): DialogueFile {
  throw new Error('parseDialogueScript: not built yet');
}

export function writeDialogueScript(_file: DialogueFile): string {
  throw new Error('writeDialogueScript: not built yet');
}
