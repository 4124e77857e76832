import type { DialogueFile } from './model.ts';

/** Every response id of the document. */
export function responseIdsOf(file: DialogueFile): Set<string> {
  const ids = new Set<string>();
  for (const node of file.tree.values()) for (const option of node.options) ids.add(option.id);
  return ids;
}

/**
 * A maker of response ids that none of `taken` holds, nor any id it made before. Random ids
 * repeat now and then, so one that is taken is simply made again.
 */
export function freshIdMaker(taken: Set<string>, makeId: () => string): () => string {
  return () => {
    let id = makeId();
    // A maker that keeps repeating itself would never end; after many tries, count upwards.
    for (let tries = 0; taken.has(id); tries++) {
      id = tries < 100 ? makeId() : `${id}_${tries}`;
    }
    taken.add(id);
    return id;
  };
}
