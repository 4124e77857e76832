import {
  exportAddressInSteps,
  runInSlices,
  writeDialogueScriptInSteps,
  type DialogueFile,
  type SliceOptions,
  type Steps,
} from '../../document/index.ts';
import { announceExportStarted } from './exportLedger.ts';

export const EXPORT_FILE_NAME = 'dialogue.npd';

const LONG_ADDRESS = 1 << 20;

/**
 * Hands the document's script text to the web view as a download; nothing else changes.
 * A large document is written and encoded over several tasks, so the page keeps answering
 * meanwhile; what is exported is the document given, whatever is edited in between.
 */
export async function downloadDialogue(file: DialogueFile): Promise<void> {
  const address = await runInSlices(addressSteps(file));
  // Handing a long address over is long work of its own (170 ms for 8 MB in WebKitGTK):
  // it gets a task to itself. A short one goes at once, still in the click's task.
  if (address.length >= LONG_ADDRESS) await new Promise((resume) => setTimeout(resume, 0));
  const link = document.createElement('a');
  link.href = address;
  link.download = EXPORT_FILE_NAME;
  link.click();
  // The host reports how it ended; the close question needs to know which document that was.
  announceExportStarted(file);
}

/** How long a table's bytes stay reachable for the engine to save them. */
const KEPT_MS = 60_000;

/**
 * Downloads a table under `fileName`, saved the way the script is (the host's download folder,
 * never over an earlier file, its notice). `table` makes the file's bytes a piece at a time (see
 * `tableBytes`), which go out as one blob address: a data address of a large table takes the
 * engine a long task of its own to take over (WebKitGTK: 190 ms for 12 MB), a blob address
 * almost none.
 */
export async function downloadTable(
  table: Steps<Blob[]>,
  fileName: string,
  slices: SliceOptions = {},
): Promise<void> {
  const parts = await runInSlices(table, slices);
  const address = URL.createObjectURL(new Blob(parts, { type: 'text/csv;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.click();
  // A table holds no document: it only takes its place among the outcomes the host reports.
  announceExportStarted(null);
  setTimeout(() => URL.revokeObjectURL(address), KEPT_MS);
}

/** A piece of a table as bytes (UTF-8), made at once so the text can go. */
export const tableBytes = (text: string): Blob => new Blob([text]);

function* addressSteps(file: DialogueFile): Steps<string> {
  return yield* exportAddressInSteps(yield* writeDialogueScriptInSteps(file));
}
