/**
 * JSON values as this client reads and writes them. Objects are Maps so that member
 * order survives a read and a write exactly, integer-like names included (a plain
 * object would move those to the front).
 */
export type JsonValue =
  null | boolean | number | string | readonly JsonValue[] | ReadonlyMap<string, JsonValue>;

/** Compact JSON: no white space between tokens, members in map order. */
export function writeJson(value: JsonValue): string {
  if (value === null) return 'null';
  if (typeof value === 'string') return quoteJsonString(value);
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : 'null';
  if (typeof value === 'boolean') return value ? 'true' : 'false';
  if (value instanceof Map) {
    const members: string[] = [];
    for (const [name, member] of value)
      members.push(`${quoteJsonString(name)}:${writeJson(member)}`);
    return `{${members.join(',')}}`;
  }
  return `[${(value as readonly JsonValue[]).map(writeJson).join(',')}]`;
}

const SHORT_ESCAPES: Readonly<Record<string, string>> = {
  '"': '\\"',
  '\\': '\\\\',
  '\b': '\\b',
  '\t': '\\t',
  '\n': '\\n',
  '\f': '\\f',
  '\r': '\\r',
};

/**
 * Only the quotation mark, the backslash and control characters are escaped. Everything
 * else, "/", U+2028 and lone surrogates included, is written as it stands; JSON.stringify
 * would escape lone surrogates, which the service's wire format does not do.
 */
export function quoteJsonString(text: string): string {
  // eslint-disable-next-line no-control-regex
  const escaped = text.replace(/["\\\u0000-\u001f]/g, (char) => {
    return SHORT_ESCAPES[char] ?? `\\u${char.charCodeAt(0).toString(16).padStart(4, '0')}`;
  });
  return `"${escaped}"`;
}

/**
 * Reads JSON keeping every object's member order. The platform's own reader decides
 * what is valid and words the error for text that is not; the walk below then only
 * has to follow well-formed input.
 */
export function readJson(text: string): JsonValue {
  JSON.parse(text);
  return new OrderedReader(text).readDocument();
}

class OrderedReader {
  #at = 0;

  constructor(readonly text: string) {}

  readDocument(): JsonValue {
    return this.#value();
  }

  #value(): JsonValue {
    this.#skipSpace();
    const char = this.text[this.#at];
    if (char === '{') return this.#object();
    if (char === '[') return this.#array();
    if (char === '"') return this.#string();
    if (this.text.startsWith('true', this.#at)) return this.#literal('true', true);
    if (this.text.startsWith('false', this.#at)) return this.#literal('false', false);
    if (this.text.startsWith('null', this.#at)) return this.#literal('null', null);
    return this.#number();
  }

  #object(): ReadonlyMap<string, JsonValue> {
    const members = new Map<string, JsonValue>();
    this.#at += 1; // {
    this.#skipSpace();
    if (this.text[this.#at] === '}') {
      this.#at += 1;
      return members;
    }
    for (;;) {
      this.#skipSpace();
      const name = this.#string();
      this.#skipSpace();
      this.#at += 1; // :
      // A repeated name keeps its first place and takes the last value, as JSON.parse does.
      members.set(name, this.#value());
      this.#skipSpace();
      if (this.text[this.#at++] === '}') return members;
    }
  }

  #array(): JsonValue[] {
    const items: JsonValue[] = [];
    this.#at += 1; // [
    this.#skipSpace();
    if (this.text[this.#at] === ']') {
      this.#at += 1;
      return items;
    }
    for (;;) {
      items.push(this.#value());
      this.#skipSpace();
      if (this.text[this.#at++] === ']') return items;
    }
  }

  #string(): string {
    // From the opening quotation mark to the first one not escaped by a backslash.
    const start = this.#at;
    let end = start + 1;
    while (this.text[end] !== '"') end += this.text[end] === '\\' ? 2 : 1;
    this.#at = end + 1;
    return JSON.parse(this.text.slice(start, end + 1)) as string;
  }

  #number(): number {
    const match = /-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/y;
    match.lastIndex = this.#at;
    const token = match.exec(this.text)?.[0] ?? '';
    this.#at += token.length;
    return Number(token);
  }

  #literal<T>(word: string, value: T): T {
    this.#at += word.length;
    return value;
  }

  #skipSpace(): void {
    while (/[ \t\n\r]/.test(this.text[this.#at] ?? '')) this.#at += 1;
  }
}
