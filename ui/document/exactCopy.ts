import { Crc32Utf8, crc32Utf8 } from './crc32.ts';
import { KeyedMap, type KeyedMapBuilder } from './keyedMap.ts';
import type { DialogueFile, DialogueNode, DialogueOption } from './model.ts';
import type { Steps } from './steps.ts';
import { isWhiteSpace } from './textScan.ts';

/**
 * The exact copy: a comment at the very end of a script that holds the whole document
 * as JSON, for the documents the plain format cannot carry. Plain readers drop it with
 * the other comments. Its checksum covers the plain part before it and the JSON, so a
 * file edited afterwards is read from its plain part again.
 *
 *   /* npd-exact v1 crc32=<8 hex digits>
 *   <JSON on one line, every "/" written as "\u002f">
 *   *\/
 */
const MARKER = '/* npd-exact v1 crc32=';

interface ExactOption {
  playertext: string;
  linkto: string;
  intcheck: number | null;
  reaction: string;
  notes: string;
}

interface ExactNode {
  id: string;
  line: string;
  notes: string;
  is_wtg: boolean;
  options: ExactOption[];
}

/** How many nodes the exact copy takes between two pauses (a few milliseconds of work). */
const NODES_PER_STEP = 256;

/**
 * The exact copy to append to `plainPart` (which ends with a line end); in steps, pausing
 * while the checksum goes over the plain part and after every NODES_PER_STEP nodes.
 */
export function* exactCopyBlockInSteps(file: DialogueFile, plainPart: string): Steps<string> {
  const checksum = new Crc32Utf8();
  yield* checksum.addInSteps(plainPart);
  // The JSON of the whole document, one node after the other: each piece is whole JSON
  // values, so no surrogate pair is cut between two of them.
  const pieces: string[] = [];
  let out = [
    '{"metadata":',
    jsonOf(file.metadata.entries()),
    ',"rootId":',
    jsonOf(file.rootId),
    ',"nodes":[',
  ];
  const addPiece = () => {
    const piece = out.join('');
    checksum.add(piece);
    pieces.push(piece);
    out = [];
  };
  let count = 0;
  for (const node of file.tree.values()) {
    if (count > 0) out.push(',');
    out.push(jsonOf(exactNode(node)));
    if (++count % NODES_PER_STEP === 0) {
      addPiece();
      yield;
    }
  }
  out.push(']}');
  addPiece();
  return `${MARKER}${checksum.hex()}\n${pieces.join('')}\n*/\n`;
}

function exactNode(node: DialogueNode): ExactNode {
  return {
    id: node.id,
    line: node.line,
    notes: node.notes,
    is_wtg: node.is_wtg,
    options: node.options.map((option) => ({
      playertext: option.playertext,
      linkto: option.linkto,
      intcheck:
        option.intcheck !== null && Number.isFinite(option.intcheck) ? option.intcheck : null,
      reaction: option.reaction,
      notes: option.notes,
    })),
  };
}

/**
 * JSON escapes line breaks. With no "/" at all, the JSON can neither end the comment nor
 * hold the marker line.
 */
function jsonOf(value: unknown): string {
  return JSON.stringify(value).replaceAll('/', '\\u002f');
}

/** What a valid exact copy at the end of `text` says, before response ids are given. */
export interface ExactContent {
  readonly metadata: [string, string][];
  readonly rootId: string;
  readonly nodes: ExactNode[];
}

/**
 * The exact copy at the end of `text`, or undefined when there is none, when anything
 * but white space follows it, when the checksum does not match (the file was edited)
 * or when its JSON is not a document. CR LF line ends count as LF.
 */
export function readExactCopy(text: string): ExactContent | undefined {
  let end = text.length;
  while (end > 0 && isWhiteSpace(text.charCodeAt(end - 1))) end--;
  if (!text.startsWith('*/', end - 2)) return undefined;
  const start = text.lastIndexOf(MARKER, end);
  if (start < 0 || (start > 0 && text.charCodeAt(start - 1) !== 0x0a)) return undefined;
  const lines = text.slice(start + MARKER.length, end - 2).split('\n');
  if (lines.length !== 3 || lines[2] !== '') return undefined;
  const checksum = withoutCr(lines[0] as string);
  const json = withoutCr(lines[1] as string);
  const plainPart = text.slice(0, start).replaceAll('\r\n', '\n');
  if (crc32Utf8([plainPart, json]) !== checksum) return undefined;
  let parsed: unknown;
  try {
    parsed = JSON.parse(json);
  } catch {
    return undefined;
  }
  return asExactContent(parsed);
}

function withoutCr(line: string): string {
  return line.endsWith('\r') ? line.slice(0, -1) : line;
}

function asExactContent(value: unknown): ExactContent | undefined {
  if (!isRecord(value)) return undefined;
  const { metadata, rootId, nodes } = value;
  if (typeof rootId !== 'string' || !Array.isArray(metadata) || !Array.isArray(nodes)) {
    return undefined;
  }
  const pairs: [string, string][] = [];
  for (const entry of metadata) {
    if (!Array.isArray(entry) || entry.length !== 2) return undefined;
    const [key, text] = entry as unknown[];
    if (typeof key !== 'string' || typeof text !== 'string') return undefined;
    pairs.push([key, text]);
  }
  const exactNodes: ExactNode[] = [];
  for (const node of nodes) {
    const exactNode = asExactNode(node);
    if (exactNode === undefined) return undefined;
    exactNodes.push(exactNode);
  }
  return { metadata: pairs, rootId, nodes: exactNodes };
}

function asExactNode(value: unknown): ExactNode | undefined {
  if (!isRecord(value)) return undefined;
  const { id, line, notes, is_wtg, options } = value;
  if (
    typeof id !== 'string' ||
    typeof line !== 'string' ||
    typeof notes !== 'string' ||
    typeof is_wtg !== 'boolean' ||
    !Array.isArray(options)
  ) {
    return undefined;
  }
  const exactOptions: ExactOption[] = [];
  for (const option of options) {
    if (!isRecord(option)) return undefined;
    const { playertext, linkto, intcheck, reaction, notes: optionNotes } = option;
    if (
      typeof playertext !== 'string' ||
      typeof linkto !== 'string' ||
      typeof reaction !== 'string' ||
      typeof optionNotes !== 'string' ||
      !(intcheck === null || (typeof intcheck === 'number' && Number.isFinite(intcheck)))
    ) {
      return undefined;
    }
    exactOptions.push({ playertext, linkto, intcheck, reaction, notes: optionNotes });
  }
  return { id, line, notes, is_wtg, options: exactOptions };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Builds the nodes of an exact copy, giving each response a new id. */
export function exactNodes(
  content: ExactContent,
  makeId: () => string,
): KeyedMapBuilder<DialogueNode> {
  const nodes = KeyedMap.builder<DialogueNode>();
  for (const node of content.nodes) {
    const options: DialogueOption[] = node.options.map((option) => ({ id: makeId(), ...option }));
    nodes.set(node.id, { ...node, options });
  }
  return nodes;
}
