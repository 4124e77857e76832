/**
 * Removes every comment from "/*" through the first later "*\/". The closing pair
 * starts at least two characters after the opening one, so "/*\/" closes nothing.
 * Comments do not nest, and an opening pair without a close keeps the rest of the text.
 * Quotes play no part: a "/*" inside a quoted value opens a comment too.
 */
export function removeComments(text: string): string {
  let open = text.indexOf('/*');
  if (open < 0) return text;
  const kept: string[] = [];
  let keptFrom = 0;
  while (open >= 0) {
    const close = text.indexOf('*/', open + 2);
    if (close < 0) break;
    kept.push(text.slice(keptFrom, open));
    keptFrom = close + 2;
    open = text.indexOf('/*', keptFrom);
  }
  kept.push(text.slice(keptFrom));
  return kept.join('');
}
