/**
 * Reads the int check the way the editor's number field hands it over: the whole
 * number at the start of the text ("12" -> 12, "-3" -> -3, "2.5" -> 2), or null when
 * the text does not begin with digits or "-" and digits.
 */
export function parseIntCheck(text: string): number | null {
  const match = /^-?\d+/.exec(text);
  if (match === null) return null;
  const value = Number.parseInt(match[0], 10);
  // "-0" is 0; numbers beyond the safe integers are held at the nearest one.
  if (value === 0) return 0;
  return Math.max(-Number.MAX_SAFE_INTEGER, Math.min(Number.MAX_SAFE_INTEGER, value));
}
