import { runSteps, type Steps } from './steps.ts';

/**
 * The text of a picked file's bytes: a byte-order mark chooses UTF-8, UTF-16 LE or
 * UTF-16 BE and is dropped; anything else is UTF-8. Invalid sequences become U+FFFD.
 * An empty result means there is nothing to import.
 */
export function decodeFileBytes(bytes: Uint8Array): string {
  const [encoding, skip] = sniffByteOrderMark(bytes);
  // The mark has been skipped already: a second one is text.
  return new TextDecoder(encoding, { ignoreBOM: true }).decode(bytes.subarray(skip));
}

function sniffByteOrderMark(bytes: Uint8Array): [string, number] {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return ['utf-8', 3];
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return ['utf-16le', 2];
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return ['utf-16be', 2];
  return ['utf-8', 0];
}

/**
 * The address that downloads `text` as UTF-8: "data:text/plain;charset=utf-8," and
 * the text with every character but A-Z a-z 0-9 - _ . ! ~ * ' ( ) written as the
 * percent-encoded bytes of its UTF-8 form.
 */
export function exportAddress(text: string): string {
  return runSteps(exportAddressInSteps(text));
}

/** How many characters exportAddressInSteps encodes between two pauses. */
export const CHARACTERS_PER_STEP = 1 << 18;

/** exportAddress as steps: it pauses after every CHARACTERS_PER_STEP characters or so. */
export function* exportAddressInSteps(text: string): Steps<string> {
  const parts = ['data:text/plain;charset=utf-8,'];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(start + CHARACTERS_PER_STEP, text.length);
    // A surrogate pair stays in one piece, or each half would count as lone.
    if (end < text.length && end - 1 > start && isHighSurrogate(text.charCodeAt(end - 1))) end--;
    parts.push(encodeURIComponent(wellFormed(text.slice(start, end))));
    start = end;
    if (start < text.length) yield;
  }
  return parts.join('');
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code < 0xdc00;
}

// encodeURIComponent refuses lone surrogates; UTF-8 has no form for them, so they go
// out as U+FFFD like any other encoder would write them.
function wellFormed(text: string): string {
  let result: string[] | undefined;
  let kept = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0xd800 || code > 0xdfff) continue;
    const next = text.charCodeAt(i + 1);
    if (code < 0xdc00 && next >= 0xdc00 && next <= 0xdfff) {
      i++;
      continue;
    }
    result ??= [];
    result.push(text.slice(kept, i), '\ufffd');
    kept = i + 1;
  }
  if (result === undefined) return text;
  result.push(text.slice(kept));
  return result.join('');
}
