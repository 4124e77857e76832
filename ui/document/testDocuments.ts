// Small builders for tests: documents from plain data, and their content without response ids.
import { KeyedMap, isNumericKey } from './keyedMap.ts';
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

/** What a document breaks of the rules every document the editor makes keeps; empty when none. */
export function ruleBreaks(file: DialogueFile): string[] {
  const breaks: string[] = [];
  const tree = file.tree;
  if (!tree.has(file.rootId)) breaks.push(`the root "${file.rootId}" is no node`);
  const responseIds = new Set<string>();
  for (const [key, node] of tree.entries()) {
    if (node.id !== key) breaks.push(`node "${node.id}" stands under "${key}"`);
    for (const option of node.options) {
      if (!tree.has(option.linkto)) breaks.push(`"${key}" links to no node "${option.linkto}"`);
      if (responseIds.has(option.id)) breaks.push(`response id "${option.id}" repeats`);
      responseIds.add(option.id);
    }
  }
  const keys = tree.keys();
  if (keys.length !== tree.size) breaks.push('the walk misses keys');
  const numeric = keys.filter(isNumericKey);
  if (keys.slice(0, numeric.length).some((key) => !isNumericKey(key))) {
    breaks.push('a key that is not numeric walks before a numeric one');
  }
  if (numeric.some((key, i) => i > 0 && Number(numeric[i - 1]) >= Number(key))) {
    breaks.push('numeric keys walk out of order');
  }
  return breaks;
}
