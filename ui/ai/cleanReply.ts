// Spelled out rather than left to String.prototype.trim, whose set follows the engine's
// Unicode version; this is the set the editor has always stripped.
const EDGE_SPACE =
  /^[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+|[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+$/g;

/**
 * The model's reply as a node line: white space off both ends, then at most one straight
 * quotation mark off each end. Spaces inside the quotes and typographic quotes stay.
 */
export function cleanReply(reply: string | undefined): string {
  let line = (reply ?? '').replace(EDGE_SPACE, '');
  if (line.startsWith('"')) line = line.slice(1);
  if (line.endsWith('"')) line = line.slice(0, -1);
  return line;
}
