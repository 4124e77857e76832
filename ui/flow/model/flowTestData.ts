import {
  KeyedMap,
  type DialogueNode,
  type DialogueOption,
  type NodeMap,
} from '../../document/index.ts';

/** A node with one response per link target, in the order given. */
export function fakeNode(id: string, links: readonly string[] = [], line = `Line of ${id}`) {
  const options: DialogueOption[] = links.map((linkto, i) => ({
    id: `${id}/option${i}`,
    playertext: `To ${linkto}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  }));
  const node: DialogueNode = { id, line, notes: '', is_wtg: false, options };
  return node;
}

/** A node map from `{ id: [link targets] }`, stored in the object's key order. */
export function fakeTree(links: Readonly<Record<string, readonly string[]>>): NodeMap {
  return KeyedMap.from(Object.entries(links).map(([id, targets]) => [id, fakeNode(id, targets)]));
}
