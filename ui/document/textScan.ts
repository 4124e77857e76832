/** The format's white space (a fixed set; engines' own trimming rules have changed over time). */
export function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** A to Z, a to z, 0 to 9 and "_". */
export function isWordChar(code: number): boolean {
  return (
    (code >= 0x61 && code <= 0x7a) ||
    (code >= 0x41 && code <= 0x5a) ||
    (code >= 0x30 && code <= 0x39) ||
    code === 0x5f
  );
}

export function isDigit(code: number): boolean {
  return code >= 0x30 && code <= 0x39;
}

/** The characters between the first double quote of `line` and the next one; empty without two. */
export function quotedValue(line: string): string {
  const open = line.indexOf('"');
  if (open < 0) return '';
  const close = line.indexOf('"', open + 1);
  return close < 0 ? '' : line.slice(open + 1, close);
}

/** Whether `text` is a non-empty run of word characters. */
export function isWordRun(text: string): boolean {
  if (text.length === 0) return false;
  for (let i = 0; i < text.length; i++) if (!isWordChar(text.charCodeAt(i))) return false;
  return true;
}

/**
 * Finds `needle` in one text for callers that ask at increasing positions. It remembers
 * the last place found, so asking line after line for a needle that is far away (or
 * nowhere) searches each stretch of the text once, not once per line.
 */
export class NeedleFinder {
  readonly #text: string;
  readonly #needle: string;
  #from = -1;
  #at = -1;

  constructor(text: string, needle: string) {
    this.#text = text;
    this.#needle = needle;
  }

  /** Position of the first `needle` at or after `from`, or -1. */
  next(from: number): number {
    if (this.#from < 0 || from < this.#from || (this.#at >= 0 && this.#at < from)) {
      this.#from = from;
      this.#at = this.#text.indexOf(this.#needle, from);
    }
    return this.#at;
  }

  /** Position of the first `needle` that lies wholly between `from` and `end`, or -1. */
  nextBefore(from: number, end: number): number {
    const at = this.next(from);
    return at >= 0 && at + this.#needle.length <= end ? at : -1;
  }
}

/** The quoted values of lines in one text, asked for at increasing positions. */
export class QuoteFinder {
  readonly #text: string;
  readonly #quotes: NeedleFinder;

  constructor(text: string) {
    this.#text = text;
    this.#quotes = new NeedleFinder(text, '"');
  }

  /** The quoted value of the line from `start` to `end`; empty without two double quotes in it. */
  valueIn(start: number, end: number): string {
    const open = this.#quotes.nextBefore(start, end);
    if (open < 0) return '';
    const close = this.#quotes.nextBefore(open + 1, end);
    return close < 0 ? '' : this.#text.slice(open + 1, close);
  }
}
