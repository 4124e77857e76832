import { readFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { button } from './views.ts';

/** The exact export of the default document. */
export const DEFAULT_SCRIPT = [
  '/*',
  '',
  '    Fan Made Cinderwake Dialogue Tool',
  '         dialogue script file',
  '',
  ' -- hand editing this file is not recommended',
  '',
  ' Created with version 2.1.0',
  '',
  '*/',
  '',
  'NPCName "Narrator"',
  '',
  'Node "root"',
  'notes ""',
  'is_wtg = false',
  '{',
  'NPCText "A new story begins..."',
  '}',
  '',
  '',
].join('\n');

/** A guard at a gate: root "start", but "2" walks first; "end" is left undefined. */
export const GUARD_SCRIPT = `NPCName "Guard"
Location "Gate"

Node "start"
notes "first meeting"
is_wtg = true
{
NPCText "Halt."
      options {
          int=6 Reaction=REACTION_NEUTRAL playertext "Let me in." linkto "2"  notes ""
          int=4 Reaction=REACTION_NEUTRAL playertext "Bye." linkto "end"  notes "leaves"
              }
}

Node "2"
notes ""
is_wtg = false
{
NPCText "Fine, go on."
}
`;

/** Text that the reader refuses. */
export const NODELESS_SCRIPT = 'NPCName "Nobody"\nLocation "Nowhere"\n';

export const INVALID_FILE_ERROR =
  'Failed to parse .npd file: Invalid or empty NPD file: No valid root node found.';

/** A small script with one node of the given line and speaker. */
export function oneNodeScript(id: string, line: string, speaker = 'Guard'): string {
  return `NPCName "${speaker}"\n\nNode "${id}"\nnotes ""\nis_wtg = false\n{\nNPCText "${line}"\n}\n`;
}

export function utf8(text: string, withBom = false): Buffer {
  const body = Buffer.from(text, 'utf-8');
  return withBom ? Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), body]) : body;
}

export function utf16le(text: string): Buffer {
  return Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);
}

export function utf16be(text: string): Buffer {
  const body = Buffer.from(text, 'utf16le');
  for (let i = 0; i + 1 < body.length; i += 2) {
    const low = body[i] as number;
    body[i] = body[i + 1] as number;
    body[i + 1] = low;
  }
  return Buffer.concat([Buffer.from([0xfe, 0xff]), body]);
}

/**
 * Picks a file through the system file dialog that `opener` opens, the way a user does.
 * Resolves once the file was handed to the page; its reading finishes later.
 */
export async function pickFile(
  page: Page,
  opener: Locator,
  content: Buffer | string,
  name = 'dialogue.npd',
): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await opener.click();
  const buffer = typeof content === 'string' ? utf8(content) : content;
  await (await chooser).setFiles({ name, mimeType: 'text/plain', buffer });
}

/** Lets queued page work (file reads, timers of 0 ms) run before checking that nothing happened. */
export async function settle(page: Page): Promise<void> {
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
}

/** Exports through the toolbar; returns the downloaded file's suggested name and bytes. */
export async function exportFile(page: Page): Promise<{ name: string; bytes: Buffer }> {
  const download = page.waitForEvent('download');
  await button(page, '[ Export .npd ]').click();
  const file = await download;
  return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
}

/** Exports through the toolbar; returns the downloaded bytes. */
export async function exportNow(page: Page): Promise<Buffer> {
  return (await exportFile(page)).bytes;
}
