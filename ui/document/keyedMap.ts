import { compareNumericKeys, insertNumericKey, isNumericKey } from './keyOrder.ts';
import {
  vectorChanges,
  vectorFrom,
  vectorGet,
  vectorPush,
  vectorSet,
  type SlotVector,
} from './slotVector.ts';

export { isNumericKey } from './keyOrder.ts';

/**
 * The keys ever stored, in first-stored order, each with its slot number. Only ever
 * appended to, so it can be shared by every map of one line of edits: a map sees the
 * slots below its own size and nothing a later map appended.
 */
interface KeyRegistry {
  readonly slots: Map<string, number>;
  readonly keys: string[];
  // The keys that are not numeric, in slot order: the tail of every walk.
  readonly others: string[];
}

function newRegistry(): KeyRegistry {
  return { slots: new Map(), keys: [], others: [] };
}

function appendKey(registry: KeyRegistry, key: string): void {
  registry.slots.set(key, registry.keys.length);
  registry.keys.push(key);
  if (!isNumericKey(key)) registry.others.push(key);
}

/** Stores entries in place; `build` hands them over, after which the builder is not used again. */
export interface KeyedMapBuilder<V> {
  has(key: string): boolean;
  get(key: string): V | undefined;
  /** Stores `value`; a key already present keeps its place. */
  set(key: string, value: V): void;
  /** The values stored so far, in walk order. */
  values(): V[];
  build(): KeyedMap<V>;
}

/**
 * An immutable string-keyed map that walks its keys in the document's order:
 * numeric keys ("0", or digits without a leading zero up to 4294967294) ascending,
 * then every other key in the order it was first stored. Storing under a present
 * key keeps its place. Any string is a valid key ("__proto__" included).
 *
 * Replacing a value or adding a key copies a few dozen references, not the map, so
 * editing one node of a large document stays cheap.
 */
export class KeyedMap<V> {
  readonly #registry: KeyRegistry;
  readonly #size: number;
  readonly #values: SlotVector<V>;
  // Visible numeric keys in ascending order, and how many non-numeric keys are visible.
  readonly #numeric: readonly string[];
  readonly #otherCount: number;
  #walk: readonly string[] | undefined;

  private constructor(
    registry: KeyRegistry,
    size: number,
    values: SlotVector<V>,
    numeric: readonly string[],
    otherCount: number,
    walk: readonly string[] | undefined,
  ) {
    this.#registry = registry;
    this.#size = size;
    this.#values = values;
    this.#numeric = numeric;
    this.#otherCount = otherCount;
    this.#walk = walk;
  }

  static empty<V>(): KeyedMap<V> {
    return new KeyedMap<V>(newRegistry(), 0, [], [], 0, undefined);
  }

  /** Builds a map by storing the pairs one after the other. */
  static from<V>(pairs: Iterable<readonly [string, V]>): KeyedMap<V> {
    const builder = KeyedMap.builder<V>();
    for (const [key, value] of pairs) builder.set(key, value);
    return builder.build();
  }

  /** A map filled in place, for readers that store many entries before anyone sees them. */
  static builder<V>(): KeyedMapBuilder<V> {
    const registry = newRegistry();
    const values: V[] = [];
    return {
      has: (key) => registry.slots.has(key),
      get: (key) => {
        const slot = registry.slots.get(key);
        return slot === undefined ? undefined : values[slot];
      },
      set: (key, value) => {
        const slot = registry.slots.get(key);
        if (slot !== undefined) {
          values[slot] = value;
          return;
        }
        appendKey(registry, key);
        values.push(value);
      },
      values: () => {
        const numeric: V[] = [];
        for (const key of registry.keys.filter(isNumericKey).sort(compareNumericKeys)) {
          numeric.push(values[registry.slots.get(key) as number] as V);
        }
        const others = values.filter(
          (_value, slot) => !isNumericKey(registry.keys[slot] as string),
        );
        return numeric.length === 0 ? others : numeric.concat(others);
      },
      build: () =>
        new KeyedMap(
          registry,
          values.length,
          vectorFrom(values),
          registry.keys.filter(isNumericKey).sort(compareNumericKeys),
          registry.others.length,
          undefined,
        ),
    };
  }

  get size(): number {
    return this.#size;
  }

  #slotOf(key: string): number | undefined {
    const slot = this.#registry.slots.get(key);
    return slot !== undefined && slot < this.#size ? slot : undefined;
  }

  has(key: string): boolean {
    return this.#slotOf(key) !== undefined;
  }

  get(key: string): V | undefined {
    const slot = this.#slotOf(key);
    return slot === undefined ? undefined : vectorGet(this.#values, slot);
  }

  /** A new map with `value` stored under `key`; returns this map when nothing changes. */
  set(key: string, value: V): KeyedMap<V> {
    const slot = this.#slotOf(key);
    if (slot !== undefined) {
      if (vectorGet(this.#values, slot) === value) return this;
      // Replacing a value keeps every key where it was, so the walk is shared.
      return new KeyedMap(
        this.#registry,
        this.#size,
        vectorSet(this.#values, slot, value),
        this.#numeric,
        this.#otherCount,
        this.#walk,
      );
    }
    const numeric = isNumericKey(key);
    return new KeyedMap(
      this.#registryWith(key),
      this.#size + 1,
      vectorPush(this.#values, this.#size, value),
      numeric ? insertNumericKey(this.#numeric, key) : this.#numeric,
      numeric ? this.#otherCount : this.#otherCount + 1,
      undefined,
    );
  }

  // A registry holding this map's keys followed by `key`: the shared one when this map
  // is the latest of its line (or a sibling already added that same key), else a copy.
  #registryWith(key: string): KeyRegistry {
    const registry = this.#registry;
    if (registry.keys.length === this.#size) {
      appendKey(registry, key);
      return registry;
    }
    if (registry.keys[this.#size] === key) return registry;
    const copy = newRegistry();
    for (let slot = 0; slot < this.#size; slot++) appendKey(copy, registry.keys[slot] as string);
    appendKey(copy, key);
    return copy;
  }

  /**
   * A new map in which the entry under `from` stands under `to`, holding `value`. The new key
   * takes over the old key's place in the store order, so a key that is not numeric walks
   * where the old one did (a renamed numeric key too: at its first-stored place among the
   * others), while a numeric new key walks at its numeric place like every numeric key.
   * Returns this map when `from` is missing or equals `to`; `to` must not be present.
   */
  renameKey(from: string, to: string, value: V): KeyedMap<V> {
    const slot = this.#slotOf(from);
    if (slot === undefined || from === to) return this;
    if (this.has(to)) throw new Error(`The key "${to}" is already present.`);
    // The shared registry maps `from` to this slot for older maps of the line, so the
    // renamed map gets a registry of its own.
    const registry = newRegistry();
    const keys = this.#registry.keys;
    for (let i = 0; i < this.#size; i++) appendKey(registry, i === slot ? to : (keys[i] as string));
    return new KeyedMap(
      registry,
      this.#size,
      vectorSet(this.#values, slot, value),
      isNumericKey(from) || isNumericKey(to)
        ? registry.keys.filter(isNumericKey).sort(compareNumericKeys)
        : this.#numeric,
      registry.others.length,
      undefined,
    );
  }

  /**
   * A new map without `key`; every other key keeps its value and its place in the walk. The
   * key is forgotten: stored again later, it walks among the others as a new key does. Costs
   * one pass over the map. Returns this map when `key` is missing.
   */
  delete(key: string): KeyedMap<V> {
    const slot = this.#slotOf(key);
    if (slot === undefined) return this;
    // Older maps of the line still see `key` in the shared registry, so this one gets its own.
    const registry = newRegistry();
    const keys = this.#registry.keys;
    const values: V[] = [];
    for (let i = 0; i < this.#size; i++) {
      if (i === slot) continue;
      appendKey(registry, keys[i] as string);
      values.push(vectorGet(this.#values, i));
    }
    return new KeyedMap(
      registry,
      this.#size - 1,
      vectorFrom(values),
      isNumericKey(key) ? this.#numeric.filter((other) => other !== key) : this.#numeric,
      registry.others.length,
      undefined,
    );
  }

  /**
   * The keys whose values differ between this map and `other`, in no set order, when both
   * hold the very same keys and come from one line of edits (one made from the other by
   * replacing values); otherwise undefined. Costs a glance per few dozen keys plus the
   * changed ones, so an edit can be followed without walking a large map.
   */
  changedKeys(other: KeyedMap<V>): string[] | undefined {
    if (other.#registry !== this.#registry || other.#size !== this.#size) return undefined;
    const keys = this.#registry.keys;
    const changed: string[] = [];
    vectorChanges(this.#values, other.#values, this.#size, (slot) =>
      changed.push(keys[slot] as string),
    );
    return changed;
  }

  /**
   * What changed since `older` when both come from one line of edits and this map holds every
   * key of `older` (values replaced, keys appended): the keys whose values differ and the keys
   * added after it; otherwise (a key renamed, maps of other lines) undefined. Costs what
   * changedKeys does, plus the added keys.
   */
  changesSince(older: KeyedMap<V>): { changed: string[]; added: string[] } | undefined {
    if (older.#registry !== this.#registry || older.#size > this.#size) return undefined;
    const keys = this.#registry.keys;
    const changed: string[] = [];
    vectorChanges(this.#values, older.#values, older.#size, (slot) =>
      changed.push(keys[slot] as string),
    );
    return { changed, added: keys.slice(older.#size, this.#size) };
  }

  /** Keys in walk order. */
  keys(): readonly string[] {
    if (this.#walk === undefined) {
      const others = this.#registry.others.slice(0, this.#otherCount);
      this.#walk = this.#numeric.length === 0 ? others : this.#numeric.concat(others);
    }
    return this.#walk;
  }

  /** Values in walk order. */
  values(): V[] {
    const values: V[] = [];
    this.#walkSlots((_key, slot) => values.push(vectorGet(this.#values, slot)));
    return values;
  }

  /** Key-value pairs in walk order. */
  entries(): [string, V][] {
    const entries: [string, V][] = [];
    this.#walkSlots((key, slot) => entries.push([key, vectorGet(this.#values, slot)]));
    return entries;
  }

  // Numeric keys are looked up; the others are taken in slot order, which is their walk order.
  #walkSlots(visit: (key: string, slot: number) => void): void {
    const { slots, keys } = this.#registry;
    for (const key of this.#numeric) visit(key, slots.get(key) as number);
    if (this.#otherCount === 0) return;
    for (let slot = 0; slot < this.#size; slot++) {
      const key = keys[slot] as string;
      if (!isNumericKey(key)) visit(key, slot);
    }
  }
}
