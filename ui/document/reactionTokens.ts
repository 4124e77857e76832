import { DEFAULT_REACTION, type NodeMap } from './model.ts';

/**
 * The reactions a writer may pick from: every token the document's responses use, and the
 * one a new response starts with, each once, in alphabetical order. Blank ones are left out.
 */
export function reactionTokens(tree: NodeMap): string[] {
  const tokens = new Set<string>([DEFAULT_REACTION]);
  for (const id of tree.keys()) {
    for (const option of tree.get(id)?.options ?? []) {
      if (option.reaction.trim() !== '') tokens.add(option.reaction);
    }
  }
  return [...tokens].sort();
}
