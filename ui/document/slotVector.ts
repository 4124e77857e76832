/**
 * An immutable list of values held in fixed-size chunks, so that replacing or
 * appending one value copies one chunk and the short list of chunks instead of
 * every value. Chunks are never changed once another list can see them.
 */
const CHUNK_BITS = 6;
const CHUNK_SIZE = 1 << CHUNK_BITS;
const CHUNK_MASK = CHUNK_SIZE - 1;

export type SlotVector<V> = readonly (readonly V[])[];

export function vectorGet<V>(vector: SlotVector<V>, slot: number): V {
  return (vector[slot >>> CHUNK_BITS] as readonly V[])[slot & CHUNK_MASK] as V;
}

/** A new vector with `value` at `slot` (which must hold a value already). */
export function vectorSet<V>(vector: SlotVector<V>, slot: number, value: V): SlotVector<V> {
  const chunkIndex = slot >>> CHUNK_BITS;
  const chunk = (vector[chunkIndex] as readonly V[]).slice();
  chunk[slot & CHUNK_MASK] = value;
  const result = vector.slice();
  result[chunkIndex] = chunk;
  return result;
}

/** A new vector with `value` after the `length` values of `vector`. */
export function vectorPush<V>(vector: SlotVector<V>, length: number, value: V): SlotVector<V> {
  const chunkIndex = length >>> CHUNK_BITS;
  const result = vector.slice(0, chunkIndex + 1);
  if (chunkIndex === vector.length) {
    result.push([value]);
  } else {
    const chunk = (vector[chunkIndex] as readonly V[]).slice();
    chunk.push(value);
    result[chunkIndex] = chunk;
  }
  return result;
}

/** Builds a vector from values that nothing else holds yet. */
export function vectorFrom<V>(values: readonly V[]): SlotVector<V> {
  const chunks: V[][] = [];
  for (let start = 0; start < values.length; start += CHUNK_SIZE) {
    chunks.push(values.slice(start, start + CHUNK_SIZE));
  }
  return chunks;
}

/**
 * Calls `visit` with every slot below `length` whose value differs between `a` and `b`.
 * Chunks that two vectors of one line of edits share are passed over whole, so the cost is
 * the number of chunks plus the values of the chunks that differ.
 */
export function vectorChanges<V>(
  a: SlotVector<V>,
  b: SlotVector<V>,
  length: number,
  visit: (slot: number) => void,
): void {
  const chunkCount = Math.ceil(length / CHUNK_SIZE);
  for (let chunkIndex = 0; chunkIndex < chunkCount; chunkIndex++) {
    const chunkA = a[chunkIndex];
    const chunkB = b[chunkIndex];
    if (chunkA === chunkB) continue;
    const start = chunkIndex << CHUNK_BITS;
    const end = Math.min(length, start + CHUNK_SIZE);
    for (let slot = start; slot < end; slot++) {
      if (chunkA?.[slot - start] !== chunkB?.[slot - start]) visit(slot);
    }
  }
}
