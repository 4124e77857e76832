import type { NodeMap } from '../document/index.ts';

/**
 * One "speaker: line" entry per step of the path, ending in a line feed. A node visited
 * twice is listed twice; an identifier that names no node is left out.
 */
export function historyText(tree: NodeMap, history: readonly string[], speaker: string): string {
  let text = '';
  for (const id of history) {
    const node = tree.get(id);
    if (node !== undefined) text += `${speaker}: ${node.line}\n`;
  }
  return text;
}

/** The request to the model, ending in "Suggested line for <speaker>:" with no line feed. */
export function suggestionPrompt(
  tree: NodeMap,
  history: readonly string[],
  speaker: string,
): string {
  return (
    'You are an expert dialogue writer for a post-apocalyptic RPG in the style of the Cinderwake games. The tone is often bleak, with dark humor, set in a retro-futuristic 1950s atomic-age world.\n' +
    `Given the conversation history below, suggest a single, fitting line of dialogue for the character "${speaker}".\n` +
    "Your response should be only the dialogue line itself. Do not include quotation marks or the speaker's name in your response.\n" +
    '\n' +
    'Conversation History:\n' +
    historyText(tree, history, speaker) +
    '\n---\n' +
    `Suggested line for ${speaker}:`
  );
}
