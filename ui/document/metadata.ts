import type { DialogueFile } from './model.ts';

/**
 * Sets the metadata value under `key`. A present key keeps its place; a new one comes after
 * the existing ones. An empty value for a key not present changes nothing (every view treats
 * the two alike, and the written file stays as it was). Returns `file` itself when nothing
 * changes.
 */
export function setMetadataValue(file: DialogueFile, key: string, value: string): DialogueFile {
  const present = file.metadata.get(key);
  if (present === value || (present === undefined && value === '')) return file;
  return { ...file, metadata: file.metadata.set(key, value) };
}

/** The speaker and the place of a conversation, as the details form edits them. */
export interface DialogueDetails {
  readonly npcName: string;
  readonly location: string;
}

export function dialogueDetails(file: DialogueFile): DialogueDetails {
  return {
    npcName: file.metadata.get('NPCName') ?? '',
    location: file.metadata.get('Location') ?? '',
  };
}

/** Sets "NPCName" and then "Location". */
export function updateDetails(file: DialogueFile, details: DialogueDetails): DialogueFile {
  return setMetadataValue(
    setMetadataValue(file, 'NPCName', details.npcName),
    'Location',
    details.location,
  );
}
