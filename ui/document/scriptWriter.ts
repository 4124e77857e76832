import type { DialogueFile, DialogueNode } from './model.ts';
import type { Steps } from './steps.ts';

const HEADER =
  '/*\n' +
  '\n' +
  '    Fan Made Cinderwake Dialogue Tool\n' +
  '         dialogue script file\n' +
  '\n' +
  ' -- hand editing this file is not recommended\n' +
  '\n' +
  ' Created with version 2.1.0\n' +
  '\n' +
  '*/\n' +
  '\n';

/**
 * How values appear in the script. The plain form inserts them as they stand; the
 * lossless writer swaps in a form that keeps the text readable for plain readers.
 */
export interface ValueForm {
  /** The metadata key as written, or undefined to leave the entry out. */
  metadataKey(key: string): string | undefined;
  /** Any quoted text that is not an identifier. */
  text(value: string): string;
  /** A node identifier, both on its node line and as a link target. */
  id(value: string): string;
  /** A player text, which a later field of its line must not be read out of. */
  playertext(value: string): string;
  reaction(value: string): string;
}

export const PLAIN_FORM: ValueForm = {
  metadataKey: (key) => key,
  text: (value) => value,
  id: (value) => value,
  playertext: (value) => value,
  reaction: (value) => value,
};

/** How many nodes the steps of writing (and checking) a document take between two pauses. */
export const NODES_PER_STEP = 1024;

/**
 * The script text of `file`, every line ending in LF; in steps, pausing after every
 * NODES_PER_STEP nodes.
 */
export function* writeScriptInSteps(
  file: DialogueFile,
  form: ValueForm = PLAIN_FORM,
): Steps<string> {
  // Each step's pieces are joined at once: one join of the whole text's pieces at the
  // end would be a long step of its own.
  const written: string[] = [];
  let out: string[] = [HEADER];
  for (const [key, value] of file.metadata.entries()) {
    const writtenKey = form.metadataKey(key);
    if (writtenKey !== undefined) out.push(writtenKey, ' "', form.text(value), '"\n');
  }
  out.push('\n');
  let count = 0;
  for (const node of file.tree.values()) {
    writeNode(out, node, form);
    if (++count % NODES_PER_STEP === 0) {
      written.push(out.join(''));
      out = [];
      yield;
    }
  }
  written.push(out.join(''));
  return written.join('');
}

function writeNode(out: string[], node: DialogueNode, form: ValueForm): void {
  out.push(
    'Node "',
    form.id(node.id),
    '"\nnotes "',
    form.text(node.notes),
    node.is_wtg ? '"\nis_wtg = true\n{\nNPCText "' : '"\nis_wtg = false\n{\nNPCText "',
    form.text(node.line),
    '"\n',
  );
  if (node.options.length > 0) {
    out.push('      options {\n');
    for (const option of node.options) {
      out.push(
        '          int=',
        formatIntCheck(option.intcheck),
        ' Reaction=',
        form.reaction(option.reaction),
        ' playertext "',
        form.playertext(option.playertext),
        '" linkto "',
        form.id(option.linkto),
        '"  notes "',
        form.text(option.notes),
        '"\n',
      );
    }
    out.push('              }\n');
  }
  out.push('}\n\n');
}

/** A decimal integer with "-" when negative; "NaN" when there is no value. */
export function formatIntCheck(intcheck: number | null): string {
  if (intcheck === null || !Number.isFinite(intcheck)) return 'NaN';
  const whole = Math.trunc(intcheck);
  // Plain digits even where String() would switch to exponent form.
  return Math.abs(whole) < 1e21 ? String(whole === 0 ? 0 : whole) : BigInt(whole).toString();
}
