import {
  KeyedMap,
  type DialogueFile,
  type DialogueNode,
  type DialogueOption,
} from '../ui/document/index.ts';

/** Shapes of generated documents: a bushy tree, and one long chain of responses. */
export type DocumentShape = 'wide tree' | 'long chain';

const BRANCHING = 8;

function option(sourceIndex: number, k: number, linkto: string): DialogueOption {
  return {
    id: `opt${sourceIndex}_${k}`,
    playertext: `Reply ${k} of node ${sourceIndex}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  };
}

/** Node ids n0 (the root) to n{size-1}, linked in the given shape. */
export function generateDocument(shape: DocumentShape, size: number): DialogueFile {
  const targets: string[][] = Array.from({ length: size }, () => []);
  for (let i = 1; i < size; i++) {
    const parent = shape === 'wide tree' ? Math.floor((i - 1) / BRANCHING) : i - 1;
    targets[parent]!.push(`n${i}`);
  }
  const pairs: [string, DialogueNode][] = targets.map((links, i) => [
    `n${i}`,
    {
      id: `n${i}`,
      line: `Line ${i}: the wind carries ash over the broken road tonight.`,
      notes: '',
      is_wtg: false,
      options: links.map((linkto, k) => option(i, k, linkto)),
    },
  ]);
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(pairs),
    rootId: 'n0',
  };
}

/** The document as dialogue script text, written here so the bench needs only the reader. */
export function dialogueScriptOf(file: DialogueFile): string {
  const lines: string[] = ['/* generated for a benchmark */', ''];
  for (const [key, value] of file.metadata.entries()) lines.push(`${key} "${value}"`);
  lines.push('');
  for (const node of file.tree.values()) {
    lines.push(`Node "${node.id}"`, `notes "${node.notes}"`, `is_wtg = ${node.is_wtg}`, '{');
    lines.push(`NPCText "${node.line}"`);
    if (node.options.length > 0) {
      lines.push('      options {');
      for (const o of node.options) {
        lines.push(
          `          int=${o.intcheck} Reaction=${o.reaction} playertext "${o.playertext}" linkto "${o.linkto}"  notes "${o.notes}"`,
        );
      }
      lines.push('              }');
    }
    lines.push('}', '');
  }
  return `${lines.join('\n')}\n`;
}
