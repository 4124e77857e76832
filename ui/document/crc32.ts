import type { Steps } from './steps.ts';

const TABLE = makeTable();

function makeTable(): Uint32Array {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
}

/**
 * CRC-32 (the one of zlib and PNG) of the UTF-8 bytes of `parts` one after the other,
 * as eight lower-case hexadecimal digits. A lone surrogate counts as U+FFFD, as in
 * the UTF-8 the text would be saved as.
 */
export function crc32Utf8(parts: readonly string[]): string {
  const crc = new Crc32Utf8();
  for (const text of parts) crc.add(text);
  return crc.hex();
}

/** How many characters crc32Utf8's steps take between two pauses (about a millisecond). */
const CHARACTERS_PER_STEP = 1 << 16;

/**
 * crc32Utf8 taken piece by piece: each text added counts as one of its parts, so a
 * surrogate pair must not be cut between two of them.
 */
export class Crc32Utf8 {
  private crc = 0xffffffff;

  /** Adds the characters of `text` from `start` to `end`, as if they were a part of their own. */
  add(text: string, start = 0, end = text.length): void {
    let crc = this.crc;
    const add = (byte: number) => {
      crc = (TABLE[(crc ^ byte) & 0xff] as number) ^ (crc >>> 8);
    };
    for (let i = start; i < end; i++) {
      let code = text.charCodeAt(i);
      if (code < 0x80) {
        crc = (TABLE[(crc ^ code) & 0xff] as number) ^ (crc >>> 8);
        continue;
      }
      if (code >= 0xd800 && code <= 0xdfff) {
        const next = i + 1 < end ? text.charCodeAt(i + 1) : 0;
        if (code < 0xdc00 && next >= 0xdc00 && next <= 0xdfff) {
          code = 0x10000 + ((code - 0xd800) << 10) + (next - 0xdc00);
          i++;
        } else {
          code = 0xfffd;
        }
      }
      if (code < 0x800) {
        add(0xc0 | (code >> 6));
      } else if (code < 0x10000) {
        add(0xe0 | (code >> 12));
        add(0x80 | ((code >> 6) & 0x3f));
      } else {
        add(0xf0 | (code >> 18));
        add(0x80 | ((code >> 12) & 0x3f));
        add(0x80 | ((code >> 6) & 0x3f));
      }
      add(0x80 | (code & 0x3f));
    }
    this.crc = crc;
  }

  /** add(text) as steps, pausing after every CHARACTERS_PER_STEP characters or so. */
  *addInSteps(text: string): Steps<void> {
    for (let at = 0; at < text.length;) {
      let end = Math.min(at + CHARACTERS_PER_STEP, text.length);
      // A surrogate pair stays in one piece.
      if (isHighSurrogate(text.charCodeAt(end - 1)) && isLowSurrogate(text.charCodeAt(end))) end++;
      this.add(text, at, end);
      at = end;
      yield;
    }
  }

  /** The checksum of everything added so far, as eight lower-case hexadecimal digits. */
  hex(): string {
    return ((this.crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
  }
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code < 0xdc00;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;
