import { DEFAULT_INTCHECK, DEFAULT_REACTION, type DialogueOption } from './model.ts';
import { isDigit, isWhiteSpace, isWordChar, NeedleFinder } from './textScan.ts';

/**
 * Reads the response lines of one text. Each field comes from the first place in the
 * line where its pattern fits, so the fields may stand in any order; a keyword without
 * the rest of its pattern does not count and the search goes on. Lines are asked for
 * in order, as ranges of the text.
 */
export class ResponseReader {
  readonly #text: string;
  readonly #playertext: NeedleFinder;
  readonly #linkto: NeedleFinder;
  readonly #notes: NeedleFinder;
  readonly #int: NeedleFinder;
  readonly #reaction: NeedleFinder;
  // The last reaction read: most lines repeat one of a few, and a repeat is not cut out again.
  #lastReaction = DEFAULT_REACTION;

  constructor(text: string) {
    this.#text = text;
    this.#playertext = new NeedleFinder(text, 'playertext');
    this.#linkto = new NeedleFinder(text, 'linkto');
    this.#notes = new NeedleFinder(text, 'notes');
    this.#int = new NeedleFinder(text, 'int=');
    this.#reaction = new NeedleFinder(text, 'Reaction=');
  }

  /**
   * The response on the line from `start` to `end`, with an id from `makeId`; undefined
   * when the line has no `playertext` or no `linkto`.
   */
  read(start: number, end: number, makeId: () => string): DialogueOption | undefined {
    const playertext = this.#quotedAfter(this.#playertext, 10, start, end);
    if (playertext === undefined) return undefined;
    const linkto = this.#quotedAfter(this.#linkto, 6, start, end);
    if (linkto === undefined) return undefined;
    return {
      id: makeId(),
      playertext,
      linkto,
      intcheck: this.#intCheck(start, end),
      reaction: this.#reactionIn(start, end),
      notes: this.#quotedAfter(this.#notes, 5, start, end) ?? '',
    };
  }

  // The keyword, any white space, a double quote, anything but a double quote, a double quote.
  #quotedAfter(
    keyword: NeedleFinder,
    length: number,
    from: number,
    end: number,
  ): string | undefined {
    const text = this.#text;
    for (;;) {
      const at = keyword.nextBefore(from, end);
      if (at < 0) return undefined;
      let i = at + length;
      while (i < end && isWhiteSpace(text.charCodeAt(i))) i++;
      if (i < end && text.charCodeAt(i) === 0x22) {
        const close = text.indexOf('"', i + 1);
        // Without a later quote in the line no later place can fit either.
        return close < 0 || close >= end ? undefined : text.slice(i + 1, close);
      }
      // None of the keywords can begin inside itself or inside white space.
      from = i;
    }
  }

  /**
   * "int=" and one or more digits. A run of digits beyond the largest safe integer
   * reads as that integer (9007199254740991).
   */
  #intCheck(from: number, end: number): number {
    const text = this.#text;
    for (;;) {
      const at = this.#int.nextBefore(from, end);
      if (at < 0) return DEFAULT_INTCHECK;
      let i = at + 4;
      if (i < end && isDigit(text.charCodeAt(i))) {
        let value = 0;
        while (i < end && isDigit(text.charCodeAt(i))) {
          value = value * 10 + (text.charCodeAt(i) - 0x30);
          if (value > Number.MAX_SAFE_INTEGER) return Number.MAX_SAFE_INTEGER;
          i++;
        }
        return value;
      }
      from = i;
    }
  }

  // "Reaction=" and one or more word characters.
  #reactionIn(from: number, end: number): string {
    const text = this.#text;
    for (;;) {
      const at = this.#reaction.nextBefore(from, end);
      if (at < 0) return DEFAULT_REACTION;
      const start = at + 9;
      const last = this.#lastReaction;
      const lastStop = start + last.length;
      if (
        lastStop <= end &&
        text.startsWith(last, start) &&
        (lastStop === end || !isWordChar(text.charCodeAt(lastStop)))
      ) {
        return last;
      }
      let stop = start;
      while (stop < end && isWordChar(text.charCodeAt(stop))) stop++;
      if (stop > start) return (this.#lastReaction = text.slice(start, stop));
      from = start;
    }
  }
}

/** Reads one response line on its own. */
export function readResponseLine(line: string, makeId: () => string): DialogueOption | undefined {
  return new ResponseReader(line).read(0, line.length, makeId);
}
