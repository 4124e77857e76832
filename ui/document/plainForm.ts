import type { DialogueFile } from './model.ts';
import { NODES_PER_STEP, type ValueForm } from './scriptWriter.ts';
import type { Steps } from './steps.ts';
import { isWhiteSpace, isWordChar, isWordRun } from './textScan.ts';

// Invisible, not white space to the reader, and it breaks "/*" and a trailing keyword.
const ZERO_WIDTH_SPACE = '\u200b';
// Keywords a reader would look for later in the same response line.
const AFTER_PLAYERTEXT = ['linkto', 'notes'];
const AFTER_LINKTO = ['notes'];

/**
 * Whether the plain format would bring `file` back changed: a text with a double
 * quote, a line break, "/*" or a lone surrogate; a player text or link that a later
 * field would be read out of; a metadata key that is not a word (or is "Node"); an
 * empty or non-word reaction; an int check that is missing, negative or not a safe
 * integer; a root that is not the first non-empty node in walk order. In steps: it
 * pauses after every NODES_PER_STEP nodes.
 */
export function* plainLosesSomethingInSteps(file: DialogueFile): Steps<boolean> {
  for (const [key, value] of file.metadata.entries()) {
    if (!isPlainKey(key) || !isPlainText(value)) return true;
  }
  let firstId: string | undefined;
  let count = 0;
  for (const node of file.tree.values()) {
    if (++count % NODES_PER_STEP === 0) yield;
    if (firstId === undefined && node.id !== '') firstId = node.id;
    if (!isPlainText(node.id) || !isPlainText(node.notes) || !isPlainText(node.line)) return true;
    for (const option of node.options) {
      if (
        !isPlainText(option.playertext) ||
        endsWithKeyword(option.playertext, AFTER_PLAYERTEXT) ||
        !isPlainId(option.linkto) ||
        !isPlainText(option.notes) ||
        !isWordRun(option.reaction) ||
        !isPlainIntCheck(option.intcheck)
      ) {
        return true;
      }
    }
  }
  return firstId !== file.rootId;
}

/**
 * The nearest the plain format comes to each value, for the plain part of a lossless
 * file: double quote -> apostrophe, line break -> space, "/*" -> "/", zero-width
 * space, "*", lone surrogate -> U+FFFD, non-word characters of a reaction -> "_",
 * a zero-width space after a trailing keyword, and unusable metadata keys left out.
 */
export const NEAREST_PLAIN_FORM: ValueForm = {
  metadataKey: (key) => (isPlainKey(key) ? key : undefined),
  text: nearestPlainText,
  id: (value) => withKeywordBroken(nearestPlainText(value), AFTER_LINKTO),
  playertext: (value) => withKeywordBroken(nearestPlainText(value), AFTER_PLAYERTEXT),
  reaction: (value) => {
    let result = '';
    for (let i = 0; i < value.length; i++) {
      result += isWordChar(value.charCodeAt(i)) ? value[i] : '_';
    }
    return result;
  },
};

/**
 * Whether the plain format carries `id` unchanged both on its node line and as a link target:
 * a plain text that does not end in "notes", which the reader would take for the response's
 * notes field.
 */
export function isPlainId(id: string): boolean {
  return isPlainText(id) && !endsWithKeyword(id, AFTER_LINKTO);
}

function isPlainKey(key: string): boolean {
  return isWordRun(key) && key !== 'Node';
}

function isPlainIntCheck(intcheck: number | null): boolean {
  return intcheck !== null && Number.isSafeInteger(intcheck) && intcheck >= 0;
}

// Any character that might need a closer look: a quick native scan settles most texts.
const SUSPECT = /["\n\ud800-\udfff]|\/\*/;

/** A text without a double quote, a line break, "/*" or a lone surrogate. */
export function isPlainText(text: string): boolean {
  if (!SUSPECT.test(text)) return true;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code === 0x22 || code === 0x0a) return false;
    if (code === 0x2f && text.charCodeAt(i + 1) === 0x2a) return false;
    if (code >= 0xd800 && code <= 0xdfff) {
      if (code >= 0xdc00 || !isLowSurrogate(text.charCodeAt(i + 1))) return false;
      i++;
    }
  }
  return true;
}

function nearestPlainText(text: string): string {
  if (isPlainText(text)) return text;
  let result = '';
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code === 0x22) result += "'";
    else if (code === 0x0a) result += ' ';
    else if (code === 0x0d && text.charCodeAt(i + 1) === 0x0a) {
      result += ' ';
      i++;
    } else if (code === 0x2f && text.charCodeAt(i + 1) === 0x2a) result += '/' + ZERO_WIDTH_SPACE;
    else if (code >= 0xd800 && code <= 0xdfff) {
      if (code < 0xdc00 && isLowSurrogate(text.charCodeAt(i + 1))) {
        result += text.slice(i, i + 2);
        i++;
      } else {
        result += '\ufffd';
      }
    } else result += text[i];
  }
  return result;
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

/** Whether `text` ends with one of `keywords`, white space allowed after it. */
function endsWithKeyword(text: string, keywords: readonly string[]): boolean {
  let end = text.length;
  while (end > 0 && isWhiteSpace(text.charCodeAt(end - 1))) end--;
  return keywords.some((keyword) => text.endsWith(keyword, end));
}

function withKeywordBroken(text: string, keywords: readonly string[]): string {
  return endsWithKeyword(text, keywords) ? text + ZERO_WIDTH_SPACE : text;
}
