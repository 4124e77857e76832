/**
 * An immutable list of values held in chunks of 32, gathered in pages of 32 chunks, so that
 * replacing or appending one value copies one chunk, one page and the short list of pages
 * instead of every value: about 80 references for 20,000 values, which is what a step of the
 * editor's history keeps. Chunks and pages are never changed once another list can see them.
 */
const CHUNK_BITS = 5;
const CHUNK_SIZE = 1 << CHUNK_BITS;
const CHUNK_MASK = CHUNK_SIZE - 1;
const PAGE_BITS = 5;
const PAGE_SLOTS_BITS = CHUNK_BITS + PAGE_BITS;
const PAGE_SLOTS = 1 << PAGE_SLOTS_BITS;
const PAGE_MASK = (1 << PAGE_BITS) - 1;

type Chunk<V> = readonly V[];
type Page<V> = readonly Chunk<V>[];
export type SlotVector<V> = readonly Page<V>[];

const pageOf = (slot: number) => slot >>> PAGE_SLOTS_BITS;
const chunkOf = (slot: number) => (slot >>> CHUNK_BITS) & PAGE_MASK;

export function vectorGet<V>(vector: SlotVector<V>, slot: number): V {
  const page = vector[pageOf(slot)] as Page<V>;
  return (page[chunkOf(slot)] as Chunk<V>)[slot & CHUNK_MASK] as V;
}

/** A new vector with `value` at `slot` (which must hold a value already). */
export function vectorSet<V>(vector: SlotVector<V>, slot: number, value: V): SlotVector<V> {
  const pageIndex = pageOf(slot);
  const chunkIndex = chunkOf(slot);
  const page = (vector[pageIndex] as Page<V>).slice();
  const chunk = (page[chunkIndex] as Chunk<V>).slice();
  chunk[slot & CHUNK_MASK] = value;
  page[chunkIndex] = chunk;
  const result = vector.slice();
  result[pageIndex] = page;
  return result;
}

/** A new vector with `value` after the `length` values of `vector`. */
export function vectorPush<V>(vector: SlotVector<V>, length: number, value: V): SlotVector<V> {
  const pageIndex = pageOf(length);
  const chunkIndex = chunkOf(length);
  const result = vector.slice(0, pageIndex + 1);
  const oldPage = vector[pageIndex];
  if (oldPage === undefined) {
    result.push([[value]]);
    return result;
  }
  const page = oldPage.slice(0, chunkIndex + 1);
  const oldChunk = oldPage[chunkIndex];
  if (oldChunk === undefined) {
    page.push([value]);
  } else {
    const chunk = oldChunk.slice(0, length & CHUNK_MASK);
    chunk.push(value);
    page[chunkIndex] = chunk;
  }
  result[pageIndex] = page;
  return result;
}

/** Builds a vector from values that nothing else holds yet. */
export function vectorFrom<V>(values: readonly V[]): SlotVector<V> {
  const pages: V[][][] = [];
  for (let start = 0; start < values.length; start += CHUNK_SIZE) {
    if ((start & (PAGE_SLOTS - 1)) === 0) pages.push([]);
    (pages[pages.length - 1] as V[][]).push(values.slice(start, start + CHUNK_SIZE));
  }
  return pages;
}

/**
 * Calls `visit` with every slot below `length` whose value differs between `a` and `b`.
 * Pages and chunks that two vectors of one line of edits share are passed over whole, so the
 * cost is the number of pages plus the chunks of the pages and the values of the chunks that
 * differ.
 */
export function vectorChanges<V>(
  a: SlotVector<V>,
  b: SlotVector<V>,
  length: number,
  visit: (slot: number) => void,
): void {
  const pageCount = Math.ceil(length / PAGE_SLOTS);
  for (let pageIndex = 0; pageIndex < pageCount; pageIndex++) {
    const pageA = a[pageIndex];
    const pageB = b[pageIndex];
    if (pageA === pageB) continue;
    const pageStart = pageIndex << PAGE_SLOTS_BITS;
    const chunkCount = Math.ceil(Math.min(PAGE_SLOTS, length - pageStart) / CHUNK_SIZE);
    for (let chunkIndex = 0; chunkIndex < chunkCount; chunkIndex++) {
      const chunkA = pageA?.[chunkIndex];
      const chunkB = pageB?.[chunkIndex];
      if (chunkA === chunkB) continue;
      const start = pageStart + (chunkIndex << CHUNK_BITS);
      const end = Math.min(length, start + CHUNK_SIZE);
      for (let slot = start; slot < end; slot++) {
        if (chunkA?.[slot - start] !== chunkB?.[slot - start]) visit(slot);
      }
    }
  }
}
