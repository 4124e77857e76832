import {
  parseDialogueScriptInSlices,
  runInSlices,
  writeDialogueScriptInSteps,
  type DialogueFile,
  whileWanted,
  type SliceOptions,
} from '../document/index.ts';
import { packText, unpackText } from './packedText.ts';

/**
 * The recoverable copy of the dialogue in hand: what the page keeps, outside its own process,
 * so that a page brought back after a fault can offer the writer's work again. It holds the
 * script text exactly as an export writes it, the node path and the view, packed small enough
 * for the engine's session storage (5 MiB a site) at 20,000 nodes:
 *
 *   kvx-recovery 1
 *   {"history":["root","id_…"],"view":"editor","encoding":"utf-8"}
 *   <base64 of the gzip of the script text>
 *
 * A record that is only the first line (or anything else that does not read) says that a
 * dialogue was in hand but could not be kept.
 */
const FIRST_LINE = 'kvx-recovery 1';

/** The one key of the page's session storage that holds the record. */
export const RECOVERY_KEY = 'kvx-novaro.recovery';

/** Where the record is kept; writing may fail (a full store). */
export interface RecoveryStore {
  read(): string | null;
  write(record: string): void;
  remove(): void;
}

/** A RecoveryStore on a Web Storage area (the page's sessionStorage). */
export function storageRecoveryStore(
  storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>,
): RecoveryStore {
  return {
    read: () => storage.getItem(RECOVERY_KEY),
    write: (record) => storage.setItem(RECOVERY_KEY, record),
    remove: () => storage.removeItem(RECOVERY_KEY),
  };
}

/** What the writer had in hand. */
export interface DialogueInHand {
  readonly file: DialogueFile;
  readonly history: readonly string[];
  readonly view: string;
}

export type Recovery =
  | ({ readonly kind: 'recovered' } & DialogueInHand)
  /** A dialogue was in hand, but its copy is missing, damaged or was never kept. */
  | { readonly kind: 'lost' };

export interface RecordOptions extends SliceOptions {
  /** Asked between slices; once false, the work stops and gives undefined. */
  readonly stillWanted?: () => boolean;
}

/** The record of `inHand`, built over several tasks; undefined when no longer wanted. */
export async function writeRecoveryRecord(
  inHand: DialogueInHand,
  options: RecordOptions = {},
): Promise<string | undefined> {
  const stillWanted = options.stillWanted ?? (() => true);
  const script = await runInSlices(
    whileWanted(writeDialogueScriptInSteps(inHand.file), stillWanted),
    options,
  );
  if (script === undefined) return undefined;
  const packed = await packText(script, { ...options, stillWanted });
  if (packed === undefined) return undefined;
  const header = { history: inHand.history, view: inHand.view, encoding: packed.encoding };
  return `${FIRST_LINE}\n${JSON.stringify(header)}\n${packed.base64}`;
}

/** The record that says a dialogue was in hand but could not be kept. */
export const LOST_RECORD = FIRST_LINE;

/** Reads a record back into the dialogue it holds; anything that does not read is lost. */
export async function readRecoveryRecord(
  record: string,
  options: SliceOptions = {},
): Promise<Recovery> {
  const lost = { kind: 'lost' } as const;
  const headerEnd = record.indexOf('\n', FIRST_LINE.length + 1);
  if (!record.startsWith(`${FIRST_LINE}\n`) || headerEnd < 0) return lost;
  const header = parseHeader(record.slice(FIRST_LINE.length + 1, headerEnd));
  if (header === undefined) return lost;
  try {
    const script = await unpackText(record.slice(headerEnd + 1), header.encoding, options);
    // The text is the program's own: a placeholder warning here would only repeat the export's.
    const file = await parseDialogueScriptInSlices(script, { ...options, warn: () => {} });
    return { kind: 'recovered', file, history: header.history, view: header.view };
  } catch {
    return lost;
  }
}

interface Header {
  readonly history: readonly string[];
  readonly view: string;
  readonly encoding: 'utf-8' | 'utf-16le';
}

function parseHeader(text: string): Header | undefined {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return undefined;
  }
  if (typeof value !== 'object' || value === null) return undefined;
  const { history, view, encoding } = value as Record<string, unknown>;
  const isPath =
    Array.isArray(history) &&
    history.length > 0 &&
    history.every((id): id is string => typeof id === 'string');
  if (!isPath || typeof view !== 'string') return undefined;
  if (encoding !== 'utf-8' && encoding !== 'utf-16le') return undefined;
  return { history, view, encoding };
}
