import {
  exportAddressInSteps,
  runInSlices,
  writeDialogueScriptInSteps,
  type DialogueFile,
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

function* addressSteps(file: DialogueFile): Steps<string> {
  return yield* exportAddressInSteps(yield* writeDialogueScriptInSteps(file));
}
