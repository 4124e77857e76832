import { afterEach, expect, test, vi } from 'vitest';
import { GenerateContentResult, MULTIPLE_CANDIDATES_WARNING } from './generateContentResult.ts';
import { readJson } from './json.ts';

afterEach(() => {
  vi.restoreAllMocks();
});

function resultOf(answer: unknown): GenerateContentResult {
  return new GenerateContentResult(readJson(JSON.stringify(answer)));
}

function withParts(...parts: unknown[]): unknown {
  return { candidates: [{ content: { parts, role: 'model' }, finishReason: 'STOP' }] };
}

const NON_TEXT = (names: string) =>
  `there are non-text parts ${names} in the response, returning concatenation of all text parts. Please refer to the non text parts for a full response from model.`;

test.each([
  ['one empty text part gives the empty text', withParts({ text: '' }), '', []],
  ['empty text parts still count as text', withParts({ text: '' }, { text: '' }), '', []],
  ['an empty parts list gives no text', withParts(), undefined, []],
  [
    'an empty parts list with two candidates gives no text and no warning',
    { candidates: [{ content: { parts: [] } }, { content: { parts: [{ text: 'x' }] } }] },
    undefined,
    [],
  ],
  [
    'a candidate without content gives no text',
    { candidates: [{ finishReason: 'SAFETY' }] },
    undefined,
    [],
  ],
  ['an empty candidates list gives no text', { candidates: [] }, undefined, []],
  ['thought false is an ordinary part', withParts({ text: 'a', thought: false }), 'a', []],
  [
    'a thought flag that is not boolean true is ignored',
    withParts({ text: 'a', thought: 'true' }),
    'a',
    [],
  ],
  ['a text that is not a string is no text', withParts({ text: 5 }), undefined, []],
  [
    'other members are named in part order, once per part, null ones left out',
    withParts(
      { functionCall: { name: 'f' }, text: 'a' },
      { inlineData: { data: '' }, functionCall: { name: 'g' }, videoMetadata: null },
      { text: 'b', thoughtSignature: 'sig', thought: true },
    ),
    'a',
    [NON_TEXT('functionCall,inlineData,functionCall,thoughtSignature')],
  ],
  [
    'a part with only other members gives no text but a warning',
    withParts({ executableCode: { code: '1' } }),
    undefined,
    [NON_TEXT('executableCode')],
  ],
  [
    'both warnings, multiple candidates first',
    {
      candidates: [
        { content: { parts: [{ text: 'x', fileData: {} }] } },
        { content: { parts: [{ text: 'y' }] } },
      ],
    },
    'x',
    [MULTIPLE_CANDIDATES_WARNING, NON_TEXT('fileData')],
  ],
])('%s', (_name, answer, text, warnings) => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  expect(resultOf(answer).text).toBe(text);
  expect(warn.mock.calls).toEqual(warnings.map((warning) => [warning]));
});

test('the answer is kept as it came', () => {
  const result = resultOf({ modelVersion: 'gemini-2.5-flash', responseId: 'r1' });
  expect(result.answer).toEqual(
    new Map([
      ['modelVersion', 'gemini-2.5-flash'],
      ['responseId', 'r1'],
    ]),
  );
});
