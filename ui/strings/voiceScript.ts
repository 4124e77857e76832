import type { DialogueFile } from '../document/model.ts';
import type { Steps } from '../document/steps.ts';
import { writeCsvPiecesInSteps } from './csv.ts';
import { RecordingNames } from './recordingNames.ts';
import { npcSpeaker } from './speaker.ts';

export const VOICE_FILE_NAME = 'dialogue-voice.csv';

export const VOICE_COLUMNS = ['file', 'speaker', 'line', 'direction', 'words'] as const;

/** One NPC line to record. */
export interface VoiceRow {
  readonly file: string;
  readonly speaker: string;
  readonly line: string;
  /** The node's notes. */
  readonly direction: string;
  readonly words: number;
}

const NODES_PER_STEP = 512;

/**
 * The NPC lines reached from the root, each once, in play order: depth first from the root,
 * the responses of a node in order (a response to a node already reached, or to none, adds
 * nothing).
 */
export function* voiceRowsInSteps(file: DialogueFile): Steps<VoiceRow[]> {
  const speaker = npcSpeaker(file);
  const names = new RecordingNames();
  const words = wordCounter();
  const rows: VoiceRow[] = [];
  const reached = new Set<string>();
  // A stack of its own: a long chain of nodes would overflow the call stack.
  const pending = [file.rootId];
  while (pending.length > 0) {
    const id = pending.pop() as string;
    const node = file.tree.get(id);
    if (node === undefined || reached.has(id)) continue;
    reached.add(id);
    rows.push({
      file: names.next(speaker, id),
      speaker,
      line: node.line,
      direction: node.notes,
      words: words(node.line),
    });
    for (let i = node.options.length - 1; i >= 0; i--) {
      const next = (node.options[i] as { linkto: string }).linkto;
      if (!reached.has(next)) pending.push(next);
    }
    if (rows.length % NODES_PER_STEP === 0) yield;
  }
  return rows;
}

/** Words as a reader counts them, also in scripts written without spaces. */
function wordCounter(): (text: string) => number {
  const segmenter = new Intl.Segmenter(undefined, { granularity: 'word' });
  return (text) => {
    let count = 0;
    for (const segment of segmenter.segment(text)) if (segment.isWordLike === true) count++;
    return count;
  };
}

/** The voice script as the file "[ Export Voice Script ]" saves. */
export function* voiceScriptInSteps(file: DialogueFile): Steps<string> {
  return (yield* voiceScriptPiecesInSteps(file, (text) => text)).join('');
}

/** voiceScriptInSteps in pieces of whole rows, each made by `toPiece` (see CsvPieces). */
export function* voiceScriptPiecesInSteps<Piece>(
  file: DialogueFile,
  toPiece: (text: string) => Piece,
): Steps<Piece[]> {
  const rows = yield* voiceRowsInSteps(file);
  return yield* writeCsvPiecesInSteps(
    VOICE_COLUMNS,
    rows,
    (row) => [row.file, row.speaker, row.line, row.direction, String(row.words)],
    toPiece,
  );
}
