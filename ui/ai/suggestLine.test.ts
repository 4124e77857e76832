import { afterEach, expect, test, vi } from 'vitest';
import { newDefaultDialogue } from '../document/index.ts';
import { ApiError } from './apiError.ts';
import { GenerativeServiceClient } from './client.ts';
import { GenerateContentResult } from './generateContentResult.ts';
import { readJson } from './json.ts';
import { suggestionPrompt } from './suggestionPrompt.ts';
import { suggestLine, SUGGESTION_FAILED_MESSAGE, type ContentGenerator } from './suggestLine.ts';

afterEach(() => {
  vi.restoreAllMocks();
});

const file = newDefaultDialogue();

function answering(reply: string | null): ContentGenerator & { calls: [string, string][] } {
  const calls: [string, string][] = [];
  const answer = reply === null ? {} : { candidates: [{ content: { parts: [{ text: reply }] } }] };
  return {
    calls,
    generateContent: async (model, prompt) => {
      calls.push([model, prompt]);
      return new GenerateContentResult(readJson(JSON.stringify(answer)));
    },
  };
}

function failing(error: Error): ContentGenerator {
  return { generateContent: () => Promise.reject(error) };
}

test('asks gemini-2.5-flash with the prompt and gives back the cleaned reply', async () => {
  const client = answering(' "The wastes remember." \n');
  const line = await suggestLine(file.tree, ['root'], 'Narrator', client);
  expect(line).toBe('The wastes remember.');
  expect(client.calls).toEqual([
    ['gemini-2.5-flash', suggestionPrompt(file.tree, ['root'], 'Narrator')],
  ]);
});

test('an answer without text gives the empty line', async () => {
  await expect(suggestLine(file.tree, ['root'], 'Narrator', answering(null))).resolves.toBe('');
});

test('a failed call is logged with its prefix and replaced by the fixed message', async () => {
  const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
  const failure = new ApiError('{"error":{"code":429,"status":"RESOURCE_EXHAUSTED"}}', 429);
  const outcome = suggestLine(file.tree, ['root'], 'Narrator', failing(failure));

  await expect(outcome).rejects.toThrow(new Error(SUGGESTION_FAILED_MESSAGE));
  expect(logged.mock.calls).toEqual([['Error calling Gemini API:', failure]]);
  // The service's own words stay in the console.
  const thrown: unknown = await outcome.catch((error: unknown) => error);
  expect((thrown as Error).cause).toBeUndefined();
  expect(thrown).not.toBeInstanceOf(ApiError);
});

test('with an empty key the real client fails with the fixed message', async () => {
  const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
  const client = new GenerativeServiceClient('', 'http://127.0.0.1:9');
  await expect(suggestLine(file.tree, ['root'], 'Narrator', client)).rejects.toThrow(
    SUGGESTION_FAILED_MESSAGE,
  );
  expect(logged).toHaveBeenCalledWith(
    'Error calling Gemini API:',
    new Error('API key is missing. Please provide a valid API key.'),
  );
});
