import { runInSlices, type SliceOptions, type Steps } from '../document/index.ts';

/**
 * Text packed for a store that holds strings of a few megabytes: gzip, written in base64
 * (plain ASCII, which both engines count as one byte a character against their quota).
 * Text with lone surrogates, which UTF-8 cannot carry, goes as UTF-16 code units, so that
 * every text comes back exactly as it went in. Both ways run over several tasks.
 */
export type TextEncoding = 'utf-8' | 'utf-16le';

export interface PackedText {
  readonly encoding: TextEncoding;
  readonly base64: string;
}

export interface PackOptions extends SliceOptions {
  /** Asked between slices; once false, packing stops and gives undefined. */
  readonly stillWanted?: () => boolean;
}

/** Characters encoded and compressed between two looks at the clock (a few ms of work). */
const CHARACTERS_PER_CHUNK = 1 << 14;
/** Bytes turned into base64 between two pauses; a multiple of 3, so the pieces join up. */
const BYTES_PER_BASE64_STEP = 3 << 15;
const SLICE_MS = 40;

const nextTask = () => new Promise<void>((resume) => setTimeout(resume, 0));

export async function packText(
  text: string,
  options: PackOptions = {},
): Promise<PackedText | undefined> {
  const stillWanted = options.stillWanted ?? (() => true);
  const encoding: TextEncoding = (text as string & { isWellFormed(): boolean }).isWellFormed()
    ? 'utf-8'
    : 'utf-16le';
  const encode = encoding === 'utf-8' ? utf8Bytes : utf16leBytes;
  const gzip = new CompressionStream('gzip');
  const writer = gzip.writable.getWriter();
  const output = collect(gzip.readable);
  const clock = new SliceClock(options);
  for (let at = 0; at < text.length;) {
    const end = chunkEnd(text, at);
    await writer.write(encode(text.slice(at, end)));
    at = end;
    await clock.maybePause();
    if (!stillWanted()) {
      await writer.abort();
      await output.catch(() => undefined);
      return undefined;
    }
  }
  await writer.close();
  const base64 = await runInSlices(base64Steps(join(await output)), options);
  return stillWanted() ? { encoding, base64 } : undefined;
}

/** The text that packText packed; fails on anything damaged (gzip checks length and CRC). */
export async function unpackText(
  base64: string,
  encoding: TextEncoding,
  options: SliceOptions = {},
): Promise<string> {
  const bytes = await runInSlices(bytesOfBase64Steps(base64), options);
  const gunzip = new DecompressionStream('gzip');
  const writer = gunzip.writable.getWriter();
  const output = collect(gunzip.readable);
  const clock = new SliceClock(options);
  try {
    for (let at = 0; at < bytes.length; at += CHARACTERS_PER_CHUNK) {
      await writer.write(bytes.subarray(at, at + CHARACTERS_PER_CHUNK));
      await clock.maybePause();
    }
    await writer.close();
  } catch (error) {
    await output.catch(() => undefined);
    throw error;
  }
  const chunks = await output;
  return encoding === 'utf-8' ? utf8Text(chunks, clock) : utf16leText(join(chunks), clock);
}

/** Pauses once a slice of work has run its time. */
class SliceClock {
  private readonly pause: () => Promise<void>;
  private readonly sliceMs: number;
  private sliceStart = performance.now();

  constructor(options: SliceOptions) {
    this.pause = options.pause ?? nextTask;
    this.sliceMs = options.sliceMs ?? SLICE_MS;
  }

  async maybePause(): Promise<void> {
    if (performance.now() - this.sliceStart < this.sliceMs) return;
    await this.pause();
    this.sliceStart = performance.now();
  }
}

/** Where the chunk from `at` ends: a surrogate pair stays in one piece. */
function chunkEnd(text: string, at: number): number {
  const end = Math.min(at + CHARACTERS_PER_CHUNK, text.length);
  const last = text.charCodeAt(end - 1);
  return end < text.length && last >= 0xd800 && last < 0xdc00 ? end + 1 : end;
}

const utf8Encoder = new TextEncoder();
const utf8Bytes = (text: string) => utf8Encoder.encode(text);

function utf16leBytes(text: string): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(text.length * 2);
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    bytes[2 * i] = code & 0xff;
    bytes[2 * i + 1] = code >> 8;
  }
  return bytes;
}

async function utf8Text(chunks: readonly Uint8Array[], clock: SliceClock): Promise<string> {
  // Fatal: the packed bytes were valid UTF-8, so anything else is damage.
  const decoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
  const parts: string[] = [];
  for (const chunk of chunks) {
    parts.push(decoder.decode(chunk, { stream: true }));
    await clock.maybePause();
  }
  parts.push(decoder.decode());
  return parts.join('');
}

async function utf16leText(bytes: Uint8Array, clock: SliceClock): Promise<string> {
  if (bytes.length % 2 !== 0) throw new Error('UTF-16 text of an odd length');
  const parts: string[] = [];
  const units = new Uint16Array(Math.min(bytes.length / 2, 8192));
  for (let at = 0; at < bytes.length;) {
    const count = Math.min(units.length, (bytes.length - at) / 2);
    for (let i = 0; i < count; i++) units[i] = bytes[at + 2 * i]! | (bytes[at + 2 * i + 1]! << 8);
    parts.push(String.fromCharCode(...units.subarray(0, count)));
    at += 2 * count;
    await clock.maybePause();
  }
  return parts.join('');
}

async function collect(readable: ReadableStream<Uint8Array>): Promise<Uint8Array[]> {
  const chunks: Uint8Array[] = [];
  const reader = readable.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return chunks;
    chunks.push(value);
  }
}

function join(chunks: readonly Uint8Array[]): Uint8Array<ArrayBuffer> {
  const all = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

function* base64Steps(bytes: Uint8Array): Steps<string> {
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += BYTES_PER_BASE64_STEP) {
    parts.push(btoa(binaryString(bytes.subarray(at, at + BYTES_PER_BASE64_STEP))));
    yield;
  }
  return parts.join('');
}

function* bytesOfBase64Steps(base64: string): Steps<Uint8Array<ArrayBuffer>> {
  // Four characters make three bytes: pieces of whole quads decode on their own.
  const step = (BYTES_PER_BASE64_STEP / 3) * 4;
  const parts: Uint8Array<ArrayBuffer>[] = [];
  for (let at = 0; at < base64.length; at += step) {
    const binary = atob(base64.slice(at, at + step));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    parts.push(bytes);
    yield;
  }
  return join(parts);
}

function binaryString(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192)
    text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}
