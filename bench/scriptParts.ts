// Pieces of the scripts the page benches generate.
import { KeyedMap, type DialogueFile, type DialogueNode } from '../ui/document/index.ts';

/** A plain response to `linkto`. */
export const response = (id: string, linkto: string, playertext = `To ${linkto}`) => ({
  id,
  playertext,
  linkto,
  intcheck: 4,
  reaction: 'REACTION_NEUTRAL',
  notes: '',
});

/** The script of `nodes`, rooted at "n0", spoken by the Warden. */
export const dialogueOf = (nodes: DialogueNode[]): DialogueFile => ({
  metadata: KeyedMap.from([['NPCName', 'Warden']]),
  tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
  rootId: 'n0',
});
