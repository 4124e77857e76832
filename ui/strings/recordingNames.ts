/**
 * File names for recordings that every file system the product runs on keeps as they are:
 * ASCII letters, digits, "-" and "_" only (accents are taken off, anything else becomes "_"),
 * starting with a letter or digit (a leading "-" reads as an option on command lines), never a
 * device name of Windows, short enough for a deep folder on Windows, and unique without regard
 * to case, since Windows and macOS take "Guard_a" and "guard_A" for one file.
 */
export class RecordingNames {
  readonly #taken = new Set<string>();

  /** A new name from the speaker and the node's id. */
  next(speaker: string, nodeId: string): string {
    const base = `${part(speaker, SPEAKER_LENGTH, 'npc')}_${part(nodeId, ID_LENGTH, 'line')}`;
    let name = base;
    for (let number = 2; this.#taken.has(name.toLowerCase()); number++) name = `${base}-${number}`;
    this.#taken.add(name.toLowerCase());
    return name;
  }
}

const SPEAKER_LENGTH = 24;
const ID_LENGTH = 48;

// Windows reserves these names with any extension, in any case.
const DEVICE_NAME = /^(?:con|prn|aux|nul|com[0-9]|lpt[0-9])$/i;

function part(text: string, maxLength: number, fallback: string): string {
  const safe = text
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .replace(/[^A-Za-z0-9_-]+/g, '_')
    .replace(/^[-_]+|[-_]+$/g, '')
    .slice(0, maxLength)
    .replace(/[-_]+$/, '');
  if (safe === '') return fallback;
  return DEVICE_NAME.test(safe) ? `${safe}_` : safe;
}
