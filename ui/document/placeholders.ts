import type { KeyedMapBuilder } from './keyedMap.ts';
import type { DialogueNode } from './model.ts';

export const PLACEHOLDER_LINE = '[Node not defined in NPD file]';

/** What the warning for each placeholder starts with; the identifier follows. */
export const PLACEHOLDER_WARNING = 'Creating placeholder for missing node: ';

/**
 * Adds a placeholder node for every link target that `nodes` lacks, at its first
 * reference in walk order, and announces each one. Placeholders have no responses,
 * so they are never visited themselves.
 */
export function addPlaceholders(
  nodes: KeyedMapBuilder<DialogueNode>,
  warn: (message: string) => void,
): void {
  for (const node of nodes.values()) {
    for (const option of node.options) {
      const target = option.linkto;
      if (nodes.has(target)) continue;
      warn(PLACEHOLDER_WARNING + target);
      nodes.set(target, {
        id: target,
        line: PLACEHOLDER_LINE,
        notes: '',
        is_wtg: false,
        options: [],
      });
    }
  }
}
