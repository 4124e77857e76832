import type { NodeMap } from '../document/index.ts';
import type { GenerativeServiceClient } from './client.ts';
import { cleanReply } from './cleanReply.ts';
import { suggestionPrompt } from './suggestionPrompt.ts';

export const SUGGESTION_MODEL = 'gemini-2.5-flash';
export const SUGGESTION_FAILED_MESSAGE = 'Failed to generate content from Gemini API.';

/** What the suggestion needs of the service client. */
export type ContentGenerator = Pick<GenerativeServiceClient, 'generateContent'>;

/**
 * Asks the model for one NPC line fitting the path that led to the current node (the
 * last of `history`). The service's own failure text goes to the console only; the
 * caller gets the fixed message.
 */
export async function suggestLine(
  tree: NodeMap,
  history: readonly string[],
  speaker: string,
  client: ContentGenerator,
): Promise<string> {
  let reply: string | undefined;
  try {
    const result = await client.generateContent(
      SUGGESTION_MODEL,
      suggestionPrompt(tree, history, speaker),
    );
    reply = result.text;
  } catch (error) {
    console.error('Error calling Gemini API:', error);
    // The service's failure stays in the console: the caller gets only the fixed message.
    // eslint-disable-next-line preserve-caught-error
    throw new Error(SUGGESTION_FAILED_MESSAGE);
  }
  return cleanReply(reply);
}
