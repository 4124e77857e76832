import { removeComments } from './comments.ts';
import { KeyedMap, type KeyedMapBuilder } from './keyedMap.ts';
import type { DialogueNode, DialogueOption } from './model.ts';
import { ResponseReader } from './responseLine.ts';
import { runSteps, type Steps } from './steps.ts';
import { isWhiteSpace, isWordChar, NeedleFinder, QuoteFinder, quotedValue } from './textScan.ts';

/** What a script's text holds before placeholders are added. */
export interface ScriptContent {
  readonly metadata: KeyedMapBuilder<string>;
  readonly nodes: KeyedMapBuilder<DialogueNode>;
  /** The id of the first node line with a non-empty quoted value, or undefined. */
  readonly rootId: string | undefined;
}

// Where the reader stands in the node section.
const OUTSIDE = 0; // no current node
const HEAD = 1; // a current node whose "{" has not come yet
const BODY = 2; // inside the node's braces
const OPTIONS = 3; // inside the node's options block

const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;
const SLASH = 0x2f;
const CAPITAL_N = 0x4e;
const SMALL_N = 0x6e;
const SMALL_I = 0x69;
const SMALL_O = 0x6f;

/** How many lines readScriptContentInSteps reads between two pauses. */
export const LINES_PER_STEP = 2048;

/**
 * Reads the metadata and node sections of a script. Lines end at LF; a CR before it
 * is white space and goes with trimming, while a CR alone stays in its line. Lines are
 * handled as ranges of the text, and only values are cut out of it.
 */
export function readScriptContent(text: string, makeId: () => string): ScriptContent {
  return runSteps(readScriptContentInSteps(text, makeId));
}

/**
 * readScriptContent as steps: it pauses (yields) after every LINES_PER_STEP lines, so a
 * large script can be read over several tasks. The last step returns the content.
 */
export function* readScriptContentInSteps(
  text: string,
  makeId: () => string,
): Steps<ScriptContent> {
  const reader = new ContentReader(removeComments(text), makeId);
  while (reader.readLines(LINES_PER_STEP)) yield;
  return reader.content();
}

/**
 * The reader's state between two runs of lines. The lines are read in a plain method, not
 * in the generator itself: an engine may keep a generator's locals in its frame object
 * (JavaScriptCore does), which made every step of the loop slower there.
 */
class ContentReader {
  readonly #source: string;
  readonly #makeId: () => string;
  readonly #quotes: QuoteFinder;
  readonly #responses: ResponseReader;
  readonly #truths: NeedleFinder;
  readonly #metadata = KeyedMap.builder<string>();
  readonly #nodes = KeyedMap.builder<DialogueNode>();
  #rootId: string | undefined;
  #place = OUTSIDE;
  #inNodes = false;
  #next = 0;
  // The current node, held in parts until it is stored.
  #current = false;
  #id = '';
  #line = '';
  #notes = '';
  #isWtg = false;
  #options: DialogueOption[] = [];

  constructor(source: string, makeId: () => string) {
    this.#source = source;
    this.#makeId = makeId;
    this.#quotes = new QuoteFinder(source);
    this.#responses = new ResponseReader(source);
    this.#truths = new NeedleFinder(source, 'true');
  }

  /** Reads up to `count` lines; whether any are left. */
  readLines(count: number): boolean {
    const source = this.#source;
    const quotes = this.#quotes;
    const truths = this.#truths;
    let place = this.#place;
    let next = this.#next;
    let id = this.#id;
    let line = this.#line;
    let notes = this.#notes;
    let isWtg = this.#isWtg;
    let options = this.#options;
    for (let lines = 0; lines < count && next <= source.length; lines++) {
      let start = next;
      let end = source.indexOf('\n', start);
      if (end < 0) end = source.length;
      next = end + 1;
      while (start < end && isWhiteSpace(source.charCodeAt(start))) start++;
      while (end > start && isWhiteSpace(source.charCodeAt(end - 1))) end--;
      // The first character rules out most keywords before any is compared in full.
      const first = start < end ? source.charCodeAt(start) : -1;
      const isNodeLine =
        first === CAPITAL_N && end - start >= 5 && source.startsWith('Node ', start);

      if (!this.#inNodes) {
        if (!isNodeLine) {
          readMetadataLine(source.slice(start, end), this.#metadata);
          continue;
        }
        this.#inNodes = true;
      }
      if (first < 0 || (first === SLASH && source.charCodeAt(start + 1) === SLASH)) continue;
      if (isNodeLine) {
        if (this.#current) this.#nodes.set(id, { id, line, notes, is_wtg: isWtg, options });
        this.#current = true;
        id = quotes.valueIn(start, end);
        line = '';
        notes = '';
        isWtg = false;
        options = [];
        if (id !== '' && this.#rootId === undefined) this.#rootId = id;
        place = HEAD;
        continue;
      }
      // The keywords end in a character that is not white space, so a match at `start`
      // lies inside the trimmed line.
      const single = end - start === 1 ? first : -1;
      if (place === HEAD) {
        if (single === OPEN_BRACE) place = BODY;
        else if (first === SMALL_N && source.startsWith('notes', start)) {
          notes = quotes.valueIn(start, end);
        } else if (first === SMALL_I && source.startsWith('is_wtg', start)) {
          isWtg = truths.nextBefore(start, end) >= 0;
        }
      } else if (place === BODY) {
        if (single === CLOSE_BRACE) {
          this.#nodes.set(id, { id, line, notes, is_wtg: isWtg, options });
          this.#current = false;
          place = OUTSIDE;
        } else if (first === CAPITAL_N && source.startsWith('NPCText', start)) {
          line = quotes.valueIn(start, end);
        } else if (first === SMALL_N && source.startsWith('notes', start)) {
          notes = quotes.valueIn(start, end);
        } else if (first === SMALL_I && source.startsWith('is_wtg', start)) {
          isWtg = truths.nextBefore(start, end) >= 0;
        } else if (first === SMALL_O && source.startsWith('options {', start)) place = OPTIONS;
      } else if (place === OPTIONS) {
        if (single === CLOSE_BRACE) place = BODY;
        else if (single !== OPEN_BRACE) {
          const option = this.#responses.read(start, end, this.#makeId);
          if (option !== undefined) options.push(option);
        }
      }
    }
    this.#place = place;
    this.#next = next;
    this.#id = id;
    this.#line = line;
    this.#notes = notes;
    this.#isWtg = isWtg;
    this.#options = options;
    return next <= source.length;
  }

  /** What was read; called once every line has been. */
  content(): ScriptContent {
    if (this.#current) {
      const id = this.#id;
      this.#nodes.set(id, {
        id,
        line: this.#line,
        notes: this.#notes,
        is_wtg: this.#isWtg,
        options: this.#options,
      });
    }
    return { metadata: this.#metadata, nodes: this.#nodes, rootId: this.#rootId };
  }
}

// A run of word characters directly followed by white space is a key; the value is
// the line's quoted value. Anything else is skipped.
function readMetadataLine(row: string, metadata: KeyedMapBuilder<string>): void {
  let end = 0;
  while (end < row.length && isWordChar(row.charCodeAt(end))) end++;
  if (end === 0 || end === row.length || !isWhiteSpace(row.charCodeAt(end))) return;
  metadata.set(row.slice(0, end), quotedValue(row));
}
