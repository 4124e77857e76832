/**
 * Node and response identifiers: "id_", the milliseconds since the epoch, "_", and
 * the first seven base-36 digits after the point of a random fraction written in its
 * shortest exact form (the fewest digits that still tell it from its neighbouring
 * doubles). Fewer than seven when that form is shorter; none for 0.
 */
export function newNodeId(now: number = Date.now(), fraction: number = randomFraction()): string {
  return `id_${now}_${randomPart(fraction)}`;
}

/** Makes identifiers for one moment `now`, which differ in their random parts only. */
export function nodeIdsAt(now: number, random: () => number = Math.random): () => string {
  const prefix = `id_${now}_`;
  // The draw k / 36^10 of randomFraction, taken as its first seven and last three digits.
  return () =>
    prefix + partOfDraw(Math.floor(random() * HEAD_SCALE), Math.floor(random() * TAIL_SCALE));
}

const RANDOM_DIGITS = 7;
// 36^10 < 2^53: fractions k / 36^10 are drawn so that the digits are simply those of k.
const SCALE_DIGITS = 10;
const SCALE = 36 ** SCALE_DIGITS;
const HEAD_SCALE = 36 ** RANDOM_DIGITS;
const TAIL_SCALE = 36 ** (SCALE_DIGITS - RANDOM_DIGITS);

/** A random fraction in [0, 1) of the form k / 36^10 (rounded to the nearest double). */
export function randomFraction(random: () => number = Math.random): number {
  return Math.floor(random() * SCALE) / SCALE;
}

/** The first seven digits after the point of the shortest base-36 form of `fraction` (0 <= fraction < 1). */
export function randomPart(fraction: number): string {
  const k = scaledDigits(fraction);
  if (k === undefined) return exactShortestDigits(fraction).slice(0, RANDOM_DIGITS);
  const tail = k % TAIL_SCALE;
  return partOfDraw((k - tail) / TAIL_SCALE, tail);
}

// The first seven of the ten digits of head * 36^3 + tail; trailing zeros go only when
// the last three digits are zero too.
function partOfDraw(head: number, tail: number): string {
  const low = head % FOUR_DIGITS;
  const digits = sevenDigits((head - low) / FOUR_DIGITS, low);
  return tail === 0 ? withoutTrailingZeros(digits) : digits;
}

const FOUR_DIGITS = 36 ** 4;
const DIGIT_CODES = Array.from('0123456789abcdefghijklmnopqrstuvwxyz', (c) => c.charCodeAt(0));

function sevenDigits(high: number, low: number): string {
  const codes = new Array<number>(RANDOM_DIGITS);
  for (let i = RANDOM_DIGITS - 1; i >= 3; i--) {
    codes[i] = DIGIT_CODES[low % 36] as number;
    low = (low / 36) | 0;
  }
  for (let i = 2; i >= 0; i--) {
    codes[i] = DIGIT_CODES[high % 36] as number;
    high = (high / 36) | 0;
  }
  return String.fromCharCode(
    codes[0] as number,
    codes[1] as number,
    codes[2] as number,
    codes[3] as number,
    codes[4] as number,
    codes[5] as number,
    codes[6] as number,
  );
}

/**
 * The digits after the point of the shortest base-36 form of `fraction` that reads
 * back as the same double, the nearest such form when several qualify.
 */
export function shortestBase36Fraction(fraction: number): string {
  return fraction > 0 && fraction < 1 ? exactShortestDigits(fraction) : '';
}

// Distinct ten-digit fractions lie further apart than two neighbouring doubles in
// [0, 1), so when the fraction is the double nearest to k / 36^10 the ten digits of k
// (trailing zeros dropped) are its shortest form. Undefined when it is not such a double.
function scaledDigits(fraction: number): number | undefined {
  if (!(fraction > 0 && fraction < 1)) return 0;
  const k = Math.round(fraction * SCALE);
  return k < SCALE && k / SCALE === fraction ? k : undefined;
}

// Exact search with integers: the rounding interval of the double is
// [x - gapBelow / 2, x + gapAbove / 2], both ends included when the mantissa is even.
function exactShortestDigits(fraction: number): string {
  const { mantissa, exponent } = decompose(fraction);
  // Everything is scaled by 2^(2 - exponent) so that the interval ends are integers.
  const scaleBits = BigInt(2 - exponent);
  const den = 1n << scaleBits;
  const x = BigInt(mantissa) << 2n;
  const lowerGapHalved = mantissa === 2 ** 52 && exponent > -1074 ? 1n : 2n;
  const low = x - lowerGapHalved;
  const high = x + 2n;
  const inclusive = mantissa % 2 === 0;
  let scale = 1n;
  for (let digits = 1; ; digits++) {
    scale *= 36n;
    // Integers d with low <= d * den / scale <= high, nearest to x * scale / den.
    const lowNum = low * scale;
    const highNum = high * scale;
    let first = ceilDiv(lowNum, den);
    let last = highNum / den;
    if (!inclusive) {
      if (first * den === lowNum) first += 1n;
      if (last * den === highNum) last -= 1n;
    }
    if (first > last) continue;
    const nearest = roundDiv(x * scale, den);
    const d = nearest < first ? first : nearest > last ? last : nearest;
    return withoutTrailingZeros(d.toString(36).padStart(digits, '0'));
  }
}

/** fraction = mantissa * 2^exponent with an integer mantissa below 2^53. */
function decompose(fraction: number): { mantissa: number; exponent: number } {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, fraction);
  const high = view.getUint32(0);
  const low = view.getUint32(4);
  const biased = (high >>> 20) & 0x7ff;
  const top = high & 0xfffff;
  const fractionBits = top * 2 ** 32 + low;
  if (biased === 0) return { mantissa: fractionBits, exponent: -1074 };
  return { mantissa: fractionBits + 2 ** 52, exponent: biased - 1075 };
}

function withoutTrailingZeros(digits: string): string {
  let end = digits.length;
  while (end > 0 && digits.charCodeAt(end - 1) === 0x30) end--;
  return digits.slice(0, end);
}

function ceilDiv(a: bigint, b: bigint): bigint {
  return (a + b - 1n) / b;
}

function roundDiv(a: bigint, b: bigint): bigint {
  return (2n * a + b) / (2n * b);
}
