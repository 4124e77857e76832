import type { DialogueFile, DialogueNode } from '../document/model.ts';
import type { Steps } from '../document/steps.ts';
import { CsvPieces, ROWS_PER_STEP } from './csv.ts';
import { npcSpeaker } from './speaker.ts';

export const STRINGS_FILE_NAME = 'dialogue-strings.csv';

export const STRING_COLUMNS = [
  'id',
  'kind',
  'speaker',
  'text',
  'translation',
  'notes',
  'context',
  'length',
] as const;

export type StringKind = 'line' | 'response';

/** One text of the dialogue for a translator. */
export interface StringRow {
  /** The node's id for its line; the node's id, "#" and the response's position from 1. */
  readonly id: string;
  readonly kind: StringKind;
  readonly speaker: string;
  readonly text: string;
  readonly notes: string;
  /** For a response the line it answers; for a line the first player text that leads to it. */
  readonly context: string;
  /** Characters of `text` (code points, so an emoji counts once). */
  readonly length: number;
}

export const PLAYER_SPEAKER = 'Player';

/** A response's id: its node's id, "#" and its position from 1. */
export function responseStringId(nodeId: string, index: number): string {
  return `${nodeId}#${index + 1}`;
}

/**
 * A row's response id taken apart at its last "#", so node ids that hold "#" themselves stay
 * apart from responses (the row's kind says which of the two it is).
 */
export function parseResponseStringId(
  id: string,
): { readonly nodeId: string; readonly index: number } | undefined {
  const at = id.lastIndexOf('#');
  const position = id.slice(at + 1);
  if (at < 0 || !/^[1-9][0-9]*$/.test(position)) return undefined;
  return { nodeId: id.slice(0, at), index: Number(position) - 1 };
}

/** How many nodes go between two pauses. */
const NODES_PER_STEP = 512;

/** The rows in the script's order: nodes in walk order, each node's line, then its responses. */
export function* stringRowsInSteps(file: DialogueFile): Steps<StringRow[]> {
  const rowsOf = yield* nodeRows(file);
  const rows: StringRow[] = [];
  let count = 0;
  for (const node of file.tree.values()) {
    rows.push(...rowsOf(node));
    if (++count % NODES_PER_STEP === 0) yield;
  }
  return rows;
}

/** What makes the rows of one node: the lead-ins of the whole script are worked out first. */
function* nodeRows(file: DialogueFile): Steps<(node: DialogueNode) => StringRow[]> {
  const leadIns = yield* firstLeadIns(file);
  const speaker = npcSpeaker(file);
  return (node) => [
    {
      id: node.id,
      kind: 'line',
      speaker,
      text: node.line,
      notes: node.notes,
      context: node.id === file.rootId ? '' : (leadIns.get(node.id) ?? ''),
      length: characterCount(node.line),
    },
    ...node.options.map((option, index): StringRow => ({
      id: responseStringId(node.id, index),
      kind: 'response',
      speaker: PLAYER_SPEAKER,
      text: option.playertext,
      notes: option.notes,
      context: node.line,
      length: characterCount(option.playertext),
    })),
  ];
}

/** For each node, the player text of the first response (in script order) that leads to it. */
function* firstLeadIns(file: DialogueFile): Steps<Map<string, string>> {
  const leadIns = new Map<string, string>();
  let count = 0;
  for (const node of file.tree.values()) {
    for (const option of node.options) {
      if (!leadIns.has(option.linkto)) leadIns.set(option.linkto, option.playertext);
    }
    if (++count % NODES_PER_STEP === 0) yield;
  }
  return leadIns;
}

export function characterCount(text: string): number {
  let count = text.length;
  for (let i = 0; i < text.length - 1; i++) {
    const code = text.charCodeAt(i);
    if (code < 0xd800 || code >= 0xdc00) continue;
    const next = text.charCodeAt(i + 1);
    if (next >= 0xdc00 && next < 0xe000) {
      count--;
      i++;
    }
  }
  return count;
}

/** The string table as the file "[ Export Strings ]" saves, translation column empty. */
export function* stringTableInSteps(file: DialogueFile): Steps<string> {
  return (yield* stringTablePiecesInSteps(file, (text) => text)).join('');
}

/**
 * The string table in pieces of whole rows, each made by `toPiece` as soon as it is written (see
 * CsvPieces); no row outlives its batch.
 */
export function* stringTablePiecesInSteps<Piece>(
  file: DialogueFile,
  toPiece: (text: string) => Piece,
): Steps<Piece[]> {
  const rowsOf = yield* nodeRows(file);
  const out = new CsvPieces(STRING_COLUMNS, toPiece);
  let batch: string[][] = [];
  for (const node of file.tree.values()) {
    for (const row of rowsOf(node)) batch.push(cellsOf(row));
    if (batch.length >= ROWS_PER_STEP) {
      out.add(batch);
      batch = [];
      yield;
    }
  }
  out.add(batch);
  return out.pieces;
}

function cellsOf(row: StringRow): string[] {
  return [row.id, row.kind, row.speaker, row.text, '', row.notes, row.context, String(row.length)];
}

/** The text a row stands for in `node`, or undefined when the node has no such text. */
export function textOf(node: DialogueNode, kind: StringKind, index: number): string | undefined {
  return kind === 'line' ? node.line : node.options[index]?.playertext;
}
