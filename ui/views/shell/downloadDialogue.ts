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
  await downloadText(writeDialogueScriptInSteps(file), EXPORT_FILE_NAME, 'text/plain', file);
}

/**
 * Downloads the text that `text` makes (whole or in pieces) under `fileName`, the way the script
 * goes out: the host saves it into the download folder, never over an earlier file, and reports
 * where it went. `saves` is the document the file holds, null when it holds none (a table).
 */
export async function downloadText(
  text: Steps<string | readonly string[]>,
  fileName: string,
  mediaType: 'text/plain' | 'text/csv',
  saves: DialogueFile | null,
  slices: SliceOptions = {},
): Promise<void> {
  const address = await runInSlices(addressSteps(text, mediaType), slices);
  // Handing a long address over is long work of its own (170 ms for 8 MB in WebKitGTK):
  // it gets a task to itself. A short one goes at once, still in the click's task.
  if (address.length >= LONG_ADDRESS) await new Promise((resume) => setTimeout(resume, 0));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.click();
  // The host reports how it ended; the close question needs to know which document that was.
  announceExportStarted(saves);
}

function* addressSteps(
  text: Steps<string | readonly string[]>,
  mediaType: 'text/plain' | 'text/csv',
): Steps<string> {
  return yield* exportAddressInSteps(yield* text, mediaType);
}
