import type { DialogueFile, DialogueNode } from './model.ts';
import { isPlainId, isPlainText } from './plainForm.ts';

/**
 * Why `to` cannot become the name of node `from`, or null when it can. A name must not be
 * empty or another node's, and the script format must carry it unchanged both on its node
 * line and as a link target (the same rule the writer uses to decide whether plain text is
 * enough). A carriage return counts as a line break too: the format would keep it, but
 * editors and games that read the file take it for the end of a line.
 */
export function nodeNameProblem(file: DialogueFile, from: string, to: string): string | null {
  if (to === '') return 'A node name cannot be empty.';
  if (to === from) return null;
  if (file.tree.has(to)) return `The name "${to}" is already used by another node.`;
  if (to.includes('"')) return 'A node name cannot hold a double quote (").';
  if (to.includes('\n') || to.includes('\r')) return 'A node name cannot hold a line break.';
  if (to.includes('/*')) return 'A node name cannot hold "/*": the script reads it as a comment.';
  if (!isPlainText(to)) return 'A node name cannot hold a broken character.';
  if (!isPlainId(to)) {
    return 'A node name cannot end in "notes": the script would read links to it wrongly.';
  }
  return null;
}

/**
 * Gives node `from` the identifier `to` everywhere in one change: its key in `tree` (see
 * KeyedMap.renameKey for its place in the walk order), its `id`, every `linkto` that named
 * it and `rootId`. Every other node, response and key stays the same value. Returns `file`
 * itself when the node is missing or the name is unchanged; throws the reason when
 * nodeNameProblem refuses the name.
 */
export function renameNode(file: DialogueFile, from: string, to: string): DialogueFile {
  const node = file.tree.get(from);
  if (node === undefined || from === to) return file;
  const problem = nodeNameProblem(file, from, to);
  if (problem !== null) throw new Error(problem);
  let tree = file.tree.renameKey(from, to, { ...relinked(node, from, to), id: to });
  for (const linker of file.tree.values()) {
    if (linker === node) continue;
    const changed = relinked(linker, from, to);
    if (changed !== linker) tree = tree.set(linker.id, changed);
  }
  return { ...file, tree, rootId: file.rootId === from ? to : file.rootId };
}

// The node with every response to `from` leading to `to`; the node itself when none does.
function relinked(node: DialogueNode, from: string, to: string): DialogueNode {
  if (!node.options.some((option) => option.linkto === from)) return node;
  const options = node.options.map((option) =>
    option.linkto === from ? { ...option, linkto: to } : option,
  );
  return { ...node, options };
}

/** The node path with every step at `from` named `to`; the same list when none is. */
export function renameInHistory(
  history: readonly string[],
  from: string,
  to: string,
): readonly string[] {
  return history.includes(from) ? history.map((id) => (id === from ? to : id)) : history;
}
