// Small builders for tests: documents from plain data, and their content without response ids.
import { KeyedMap } from './keyedMap.ts';
import type { DialogueFile, DialogueNode, DialogueOption } from './model.ts';
import { parseDialogueScript } from './script.ts';

let nextOptionId = 0;

export function fakeOption(fields: Partial<DialogueOption> = {}): DialogueOption {
  return {
    id: `option_${nextOptionId++}`,
    playertext: 'Hello.',
    linkto: 'root',
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
    ...fields,
  };
}

export function fakeNode(id: string, fields: Partial<DialogueNode> = {}): DialogueNode {
  return { id, line: `Line of ${id}.`, notes: '', is_wtg: false, options: [], ...fields };
}

export function fakeFile(
  nodes: readonly DialogueNode[],
  rootId: string = nodes[0]?.id ?? 'root',
  metadata: readonly (readonly [string, string])[] = [['NPCName', 'Guard']],
): DialogueFile {
  return {
    metadata: KeyedMap.from(metadata),
    tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
    rootId,
  };
}

/** The document as plain data in walk order, response ids left out. */
export function contentOf(file: DialogueFile) {
  return {
    metadata: file.metadata.entries(),
    rootId: file.rootId,
    tree: file.tree.entries().map(([key, node]) => ({
      key,
      ...node,
      options: node.options.map(({ id: _id, ...fields }) => fields),
    })),
  };
}

/** Reads `text` with the warnings collected instead of printed. */
export function readCollecting(text: string): { file: DialogueFile; warnings: string[] } {
  const warnings: string[] = [];
  const file = parseDialogueScript(text, { warn: (message) => warnings.push(message) });
  return { file, warnings };
}
