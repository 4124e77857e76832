import { DEFAULT_INTCHECK, DEFAULT_REACTION } from './model.ts';
import { isDigit, isWhiteSpace, isWordChar } from './textScan.ts';

export interface ResponseFields {
  readonly playertext: string;
  readonly linkto: string;
  readonly intcheck: number;
  readonly reaction: string;
  readonly notes: string;
}

/**
 * Reads a response line of an options block. Each field comes from the first place in
 * the line where its pattern fits, so the fields may stand in any order; a keyword
 * without the rest of its pattern does not count and the search goes on. Undefined
 * when the line has no `playertext` or no `linkto`.
 */
export function readResponseLine(line: string): ResponseFields | undefined {
  const playertext = quotedAfter(line, 'playertext');
  if (playertext === undefined) return undefined;
  const linkto = quotedAfter(line, 'linkto');
  if (linkto === undefined) return undefined;
  return {
    playertext,
    linkto,
    intcheck: intCheckIn(line),
    reaction: reactionIn(line),
    notes: quotedAfter(line, 'notes') ?? '',
  };
}

// `keyword`, any white space, a double quote, anything but a double quote, a double quote.
function quotedAfter(line: string, keyword: string): string | undefined {
  let from = 0;
  for (;;) {
    const at = line.indexOf(keyword, from);
    if (at < 0) return undefined;
    let i = at + keyword.length;
    while (i < line.length && isWhiteSpace(line.charCodeAt(i))) i++;
    if (line.charCodeAt(i) === 0x22) {
      const close = line.indexOf('"', i + 1);
      // Without a later quote no later place can fit either.
      return close < 0 ? undefined : line.slice(i + 1, close);
    }
    // None of the keywords can begin inside itself or inside white space.
    from = i;
  }
}

/**
 * "int=" and one or more digits. A run of digits beyond the largest safe integer
 * reads as that integer (9007199254740991).
 */
function intCheckIn(line: string): number {
  let from = 0;
  for (;;) {
    const at = line.indexOf('int=', from);
    if (at < 0) return DEFAULT_INTCHECK;
    let i = at + 4;
    if (isDigit(line.charCodeAt(i))) {
      let value = 0;
      while (i < line.length && isDigit(line.charCodeAt(i))) {
        value = value * 10 + (line.charCodeAt(i) - 0x30);
        if (value > Number.MAX_SAFE_INTEGER) return Number.MAX_SAFE_INTEGER;
        i++;
      }
      return value;
    }
    from = i;
  }
}

// "Reaction=" and one or more word characters.
function reactionIn(line: string): string {
  let from = 0;
  for (;;) {
    const at = line.indexOf('Reaction=', from);
    if (at < 0) return DEFAULT_REACTION;
    const start = at + 9;
    let end = start;
    while (end < line.length && isWordChar(line.charCodeAt(end))) end++;
    if (end > start) return line.slice(start, end);
    from = start;
  }
}
