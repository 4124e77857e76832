// TEMPORARY placeholder until the line suggestion lands (AI issue).
import type { NodeMap } from '../document/index.ts';
import type { GenerativeServiceClient } from './client.ts';

export const SUGGESTION_FAILED_MESSAGE = 'Failed to generate content from Gemini API.';

export async function suggestLine(
  _tree: NodeMap,
  _history: readonly string[],
  _speaker: string,
  _client: GenerativeServiceClient,
): Promise<string> {
  throw new Error(SUGGESTION_FAILED_MESSAGE);
}
