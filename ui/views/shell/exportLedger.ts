import type { DialogueFile } from '../../document/index.ts';
import type { ExportOutcome } from './exportOutcome.ts';

/** The event on `window` by which the page says an export was handed to the web view. */
export const EXPORT_STARTED_EVENT = 'kvx-export-started';

/** `file` is the document the download writes; null for one that writes none (a table). */
export function announceExportStarted(
  file: DialogueFile | null,
  target: EventTarget = window,
): void {
  target.dispatchEvent(
    new CustomEvent<DialogueFile | null>(EXPORT_STARTED_EVENT, { detail: file }),
  );
}

/** A plain browser never reports an outcome: the oldest exports are forgotten beyond this. */
const MOST_IN_FLIGHT = 16;

interface InFlight {
  /** Null for a download that writes no document: it only takes its place in the order. */
  readonly file: DialogueFile | null;
  readonly waiters: ((outcome: ExportOutcome) => void)[];
}

/**
 * Which document each outcome the host reports belongs to. The host answers every download once,
 * in the order they were handed over. An outcome that comes with nothing in flight (a folder that
 * could not be shown) belongs to no export.
 */
export class ExportLedger {
  #inFlight: InFlight[] = [];
  #waiting: { readonly file: DialogueFile; readonly settle: (o: ExportOutcome) => void }[] = [];

  /** An export of `file` (null: a download of no document) was handed to the web view. */
  started(file: DialogueFile | null): void {
    const waiters = this.#waiting.filter((w) => w.file === file).map((w) => w.settle);
    this.#waiting = this.#waiting.filter((w) => w.file !== file);
    this.#inFlight.push({ file, waiters });
    if (this.#inFlight.length > MOST_IN_FLIGHT) this.#inFlight.shift();
  }

  /** Takes the host's report; gives the document it wrote, if it wrote one. */
  heard(outcome: ExportOutcome): DialogueFile | undefined {
    const export_ = this.#inFlight.shift();
    if (export_ === undefined) return undefined;
    for (const settle of export_.waiters) settle(outcome);
    return outcome.ok ? (export_.file ?? undefined) : undefined;
  }

  /** How the latest export of `file` still in flight ends; undefined when none is. */
  outcomeInFlight(file: DialogueFile): Promise<ExportOutcome> | undefined {
    const export_ = this.#inFlight.findLast((entry) => entry.file === file);
    if (export_ === undefined) return undefined;
    return new Promise((settle) => export_.waiters.push(settle));
  }

  /** How the next export of `file` to start ends; ask before starting it. */
  outcomeOfNextExport(file: DialogueFile): Promise<ExportOutcome> {
    return new Promise((settle) => this.#waiting.push({ file, settle }));
  }
}
