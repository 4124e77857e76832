import { describe, expect, test } from 'vitest';
import { dialogueDetails, setMetadataValue, updateDetails } from './metadata.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';
import { fakeFile, fakeNode } from './testDocuments.ts';

const sample = () =>
  fakeFile([fakeNode('root')], 'root', [
    ['Author', 'me'],
    ['NPCName', 'Guard'],
    ['7', 'seven'],
  ]);

describe('setMetadataValue', () => {
  test('a present key keeps its place; the other keys stay', () => {
    const before = sample();
    const after = setMetadataValue(before, 'NPCName', 'Captain');
    expect(after.metadata.entries()).toEqual([
      ['7', 'seven'],
      ['Author', 'me'],
      ['NPCName', 'Captain'],
    ]);
    expect(after.tree).toBe(before.tree);
    expect(before.metadata.get('NPCName')).toBe('Guard');
  });

  test('a new key comes after the existing ones', () => {
    const after = setMetadataValue(sample(), 'Location', 'Gate');
    expect(after.metadata.keys()).toEqual(['7', 'Author', 'NPCName', 'Location']);
  });

  test('an empty value is stored for a present key, and changes nothing for a missing one', () => {
    const before = sample();
    expect(setMetadataValue(before, 'NPCName', '').metadata.get('NPCName')).toBe('');
    expect(setMetadataValue(before, 'Location', '')).toBe(before);
    expect(setMetadataValue(before, 'Author', 'me')).toBe(before);
  });
});

describe('updateDetails', () => {
  test('sets the speaker and then the place', () => {
    const after = updateDetails(sample(), { npcName: 'Captain', location: 'Gate' });
    expect(dialogueDetails(after)).toEqual({ npcName: 'Captain', location: 'Gate' });
    expect(after.metadata.keys()).toEqual(['7', 'Author', 'NPCName', 'Location']);
  });

  test('unchanged details give the same document', () => {
    const before = sample();
    expect(updateDetails(before, dialogueDetails(before))).toBe(before);
  });

  test('the details survive export and import in their places', () => {
    const file = updateDetails(sample(), { npcName: 'Old "Eye" Marn', location: 'Ash Gate' });
    const back = parseDialogueScript(writeDialogueScript(file), { warn: () => {} });
    expect(back.metadata.entries()).toEqual(file.metadata.entries());
  });
});
