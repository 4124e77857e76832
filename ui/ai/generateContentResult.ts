import type { JsonValue } from './json.ts';

export const MULTIPLE_CANDIDATES_WARNING =
  'there are multiple candidates in the response, returning text from the first one.';

/** The service's answer to generateContent, kept as it came; only the reply text is read. */
export class GenerateContentResult {
  constructor(readonly answer: JsonValue) {}

  /**
   * The text parts of the first candidate joined without separator; undefined when it has
   * none. Thought parts are skipped; other kinds of part are only named in a warning.
   */
  get text(): string | undefined {
    const candidates = listMember(this.answer, 'candidates');
    const content = member(candidates?.[0] ?? null, 'content');
    const parts = listMember(content, 'parts');
    if (parts?.length === 0) return undefined;
    if (candidates !== undefined && candidates.length > 1)
      console.warn(MULTIPLE_CANDIDATES_WARNING);

    let text = '';
    let foundText = false;
    const otherMembers: string[] = [];
    for (const part of parts ?? []) {
      if (!(part instanceof Map)) continue;
      for (const [name, value] of part) {
        if (name !== 'text' && name !== 'thought' && value !== null) otherMembers.push(name);
      }
      const partText = part.get('text');
      if (typeof partText !== 'string') continue;
      if (part.get('thought') === true) continue;
      text += partText;
      foundText = true;
    }
    if (otherMembers.length > 0) {
      console.warn(
        `there are non-text parts ${otherMembers.join(',')} in the response, returning concatenation of all text parts. Please refer to the non text parts for a full response from model.`,
      );
    }
    return foundText ? text : undefined;
  }
}

function member(value: JsonValue | undefined, name: string): JsonValue | undefined {
  return value instanceof Map ? value.get(name) : undefined;
}

function listMember(value: JsonValue | undefined, name: string): readonly JsonValue[] | undefined {
  const found = member(value, name);
  return Array.isArray(found) ? found : undefined;
}
