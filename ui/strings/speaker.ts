import type { DialogueFile } from '../document/model.ts';

/** The name the NPC's lines go under: "NPCName", or "NPC" when that is absent or empty. */
export function npcSpeaker(file: DialogueFile): string {
  const name = file.metadata.get('NPCName');
  return name === undefined || name === '' ? 'NPC' : name;
}
