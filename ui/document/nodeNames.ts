import type { DialogueFile } from './model.ts';
import { nodeNameProblem } from './rename.ts';

// What the naming rule refuses in any name; cut out of a name before a suffix is tried.
const REFUSED =
  /["\r\n]|\/\*|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;

/**
 * A free name for a node like `base`: `base` + " copy", then " copy 2", " copy 3", … The first
 * that `isTaken` does not hold and the writer's naming rule accepts (what the rule refuses in
 * `base` is left out first).
 */
export function freeNodeName(
  file: DialogueFile,
  base: string,
  isTaken: (name: string) => boolean = () => false,
): string {
  let stem = base;
  // Cutting "/*" out of "//**" leaves another: cut until nothing is left to cut.
  for (let cut = stem.replace(REFUSED, ''); cut !== stem; cut = stem.replace(REFUSED, '')) {
    stem = cut;
  }
  stem = stem.trim() || 'node';
  for (let n = 1; ; n++) {
    const name = n === 1 ? `${stem} copy` : `${stem} copy ${n}`;
    if (!isTaken(name) && nodeNameProblem(file, '', name) === null) return name;
  }
}
