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

/** Compares two numeric keys by value (they have no leading zeros, so length decides first). */
export function compareNumericKeys(a: string, b: string): number {
  if (a.length !== b.length) return a.length - b.length;
  return a < b ? -1 : a > b ? 1 : 0;
}

/** A new sorted list with the numeric `key` put in its place. */
export function insertNumericKey(sorted: readonly string[], key: string): string[] {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (compareNumericKeys(sorted[middle] as string, key) < 0) low = middle + 1;
    else high = middle;
  }
  const result = sorted.slice(0, low);
  result.push(key);
  for (let i = low; i < sorted.length; i++) result.push(sorted[i] as string);
  return result;
}
