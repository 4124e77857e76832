import { removeComments } from './comments.ts';
import type { DialogueNode, DialogueOption } from './model.ts';
import { readResponseLine } from './responseLine.ts';
import { isWhiteSpace, isWordChar, quotedValue, trimmedSlice } from './textScan.ts';

/** What a script's text holds before placeholders are added. */
export interface ScriptContent {
  readonly metadata: Map<string, string>;
  readonly nodes: Map<string, DialogueNode>;
  /** The id of the first node line with a non-empty quoted value, or undefined. */
  readonly rootId: string | undefined;
}

// Where the reader stands in the node section.
const OUTSIDE = 0; // no current node
const HEAD = 1; // a current node whose "{" has not come yet
const BODY = 2; // inside the node's braces
const OPTIONS = 3; // inside the node's options block

/**
 * Reads the metadata and node sections of a script. Lines end at LF; a CR before it
 * is white space and goes with trimming, while a CR alone stays in its line.
 */
export function readScriptContent(text: string, makeId: () => string): ScriptContent {
  const source = removeComments(text);
  const metadata = new Map<string, string>();
  const nodes = new Map<string, DialogueNode>();
  let rootId: string | undefined;

  let place: number = OUTSIDE;
  let inNodes = false;
  // The current node, held in parts until it is stored.
  let id = '';
  let line = '';
  let notes = '';
  let isWtg = false;
  let options: DialogueOption[] = [];
  let current = false;
  const store = () => {
    nodes.set(id, { id, line, notes, is_wtg: isWtg, options });
  };

  let start = 0;
  while (start <= source.length) {
    let end = source.indexOf('\n', start);
    if (end < 0) end = source.length;
    const row = trimmedSlice(source, start, end);
    start = end + 1;

    if (!inNodes) {
      if (!row.startsWith('Node ')) {
        readMetadataLine(row, metadata);
        continue;
      }
      inNodes = true;
    }
    if (row.length === 0 || row.startsWith('//')) continue;
    if (row.startsWith('Node ')) {
      if (current) store();
      current = true;
      id = quotedValue(row);
      line = '';
      notes = '';
      isWtg = false;
      options = [];
      if (id !== '' && rootId === undefined) rootId = id;
      place = HEAD;
      continue;
    }
    switch (place) {
      case OUTSIDE:
        break;
      case HEAD:
        if (row === '{') place = BODY;
        else if (row.startsWith('notes')) notes = quotedValue(row);
        else if (row.startsWith('is_wtg')) isWtg = row.includes('true');
        break;
      case BODY:
        if (row === '}') {
          store();
          current = false;
          place = OUTSIDE;
        } else if (row.startsWith('notes')) notes = quotedValue(row);
        else if (row.startsWith('is_wtg')) isWtg = row.includes('true');
        else if (row.startsWith('NPCText')) line = quotedValue(row);
        else if (row.startsWith('options {')) place = OPTIONS;
        break;
      case OPTIONS:
        if (row === '}') place = BODY;
        else if (row !== '{') {
          const fields = readResponseLine(row);
          if (fields !== undefined) options.push({ id: makeId(), ...fields });
        }
        break;
    }
  }
  if (current) store();
  return { metadata, nodes, rootId };
}

// A run of word characters directly followed by white space is a key; the value is
// the line's quoted value. Anything else is skipped.
function readMetadataLine(row: string, metadata: Map<string, string>): void {
  let end = 0;
  while (end < row.length && isWordChar(row.charCodeAt(end))) end++;
  if (end === 0 || end === row.length || !isWhiteSpace(row.charCodeAt(end))) return;
  metadata.set(row.slice(0, end), quotedValue(row));
}
