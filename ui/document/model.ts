import { KeyedMap } from './keyedMap.ts';

export { newNodeId } from './nodeId.ts';

/** One player response. `intcheck` is null while the editor holds no value for it. */
export interface DialogueOption {
  readonly id: string;
  readonly playertext: string;
  readonly linkto: string;
  readonly intcheck: number | null;
  readonly reaction: string;
  readonly notes: string;
}

/** One NPC line and the responses to it. */
export interface DialogueNode {
  readonly id: string;
  readonly line: string;
  readonly notes: string;
  readonly is_wtg: boolean;
  readonly options: readonly DialogueOption[];
}

export type NodeMap = KeyedMap<DialogueNode>;
export type Metadata = KeyedMap<string>;

/** A whole conversation. Never changed in place: every edit makes a new value. */
export interface DialogueFile {
  readonly metadata: Metadata;
  readonly tree: NodeMap;
  readonly rootId: string;
}

export type NodeField = 'line' | 'notes' | 'is_wtg' | 'options';
export type NodeFieldValue<F extends NodeField> = DialogueNode[F];
export type OptionField = 'playertext' | 'intcheck' | 'reaction' | 'notes';
export type OptionFieldValue<F extends OptionField> = DialogueOption[F];

export const DEFAULT_INTCHECK = 4;
export const DEFAULT_REACTION = 'REACTION_NEUTRAL';

function makeDefaultDialogue(): DialogueFile {
  const root: DialogueNode = {
    id: 'root',
    line: 'A new story begins...',
    notes: '',
    is_wtg: false,
    options: [],
  };
  return {
    metadata: KeyedMap.from([['NPCName', 'Narrator']]),
    tree: KeyedMap.from([['root', root]]),
    rootId: 'root',
  };
}

/** The document the page starts with. */
export const DEFAULT_DIALOGUE: DialogueFile = Object.freeze(makeDefaultDialogue());

/** A fresh copy of the default document (what "New" installs). */
export function newDefaultDialogue(): DialogueFile {
  return makeDefaultDialogue();
}

/** The node stored under `id`, or undefined. */
export function getNode(file: DialogueFile, id: string): DialogueNode | undefined {
  return file.tree.get(id);
}

/** Node identifiers in walk order. */
export function walkNodeIds(file: DialogueFile): readonly string[] {
  return file.tree.keys();
}

export function nodeCount(file: DialogueFile): number {
  return file.tree.size;
}
