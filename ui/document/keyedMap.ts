/**
 * An immutable string-keyed map that walks its keys in the document's order:
 * numeric keys ("0", or digits without a leading zero up to 4294967294) ascending,
 * then every other key in the order it was first stored. Storing under a present
 * key keeps its place. Any string is a valid key ("__proto__" included).
 */
export class KeyedMap<V> {
  // Entries in first-stored order; the walk order is derived from it lazily.
  readonly #entries: ReadonlyMap<string, V>;
  #walk: readonly string[] | undefined;

  private constructor(entries: ReadonlyMap<string, V>, walk?: readonly string[]) {
    this.#entries = entries;
    this.#walk = walk;
  }

  static empty<V>(): KeyedMap<V> {
    return new KeyedMap<V>(new Map());
  }

  /** Builds a map by storing the pairs one after the other. */
  static from<V>(pairs: Iterable<readonly [string, V]>): KeyedMap<V> {
    const entries = new Map<string, V>();
    for (const [key, value] of pairs) entries.set(key, value);
    return new KeyedMap(entries);
  }

  get size(): number {
    return this.#entries.size;
  }

  has(key: string): boolean {
    return this.#entries.has(key);
  }

  get(key: string): V | undefined {
    return this.#entries.get(key);
  }

  /** A new map with `value` stored under `key`; returns this map when nothing changes. */
  set(key: string, value: V): KeyedMap<V> {
    const present = this.#entries.has(key);
    if (present && this.#entries.get(key) === value) return this;
    const entries = new Map(this.#entries);
    entries.set(key, value);
    // Replacing a value keeps every key where it was, so the walk can be shared.
    return new KeyedMap(entries, present ? this.#walk : undefined);
  }

  /** Keys in walk order. */
  keys(): readonly string[] {
    if (this.#walk === undefined) this.#walk = walkOrder(this.#entries.keys());
    return this.#walk;
  }

  /** Values in walk order. */
  values(): V[] {
    return this.keys().map((key) => this.#entries.get(key) as V);
  }

  /** Key-value pairs in walk order. */
  entries(): [string, V][] {
    return this.keys().map((key) => [key, this.#entries.get(key) as V]);
  }
}

const MAX_NUMERIC_KEY = 4294967294;

/** True for "0" and for digit strings without a leading zero up to 2^32 - 2. */
export function isNumericKey(key: string): boolean {
  const length = key.length;
  if (length === 0 || length > 10) return false;
  if (key === '0') return true;
  const first = key.charCodeAt(0);
  if (first < 0x31 || first > 0x39) return false;
  for (let i = 1; i < length; i++) {
    const c = key.charCodeAt(i);
    if (c < 0x30 || c > 0x39) return false;
  }
  return length < 10 || Number(key) <= MAX_NUMERIC_KEY;
}

function walkOrder(insertionOrder: Iterable<string>): string[] {
  const numeric: string[] = [];
  const others: string[] = [];
  for (const key of insertionOrder) (isNumericKey(key) ? numeric : others).push(key);
  numeric.sort((a, b) => Number(a) - Number(b));
  return numeric.concat(others);
}
