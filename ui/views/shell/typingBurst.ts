/**
 * When the page falls behind a fast typist, the engine hands it a click before the keys typed
 * earlier (the window keeps keys and pointer in separate queues, and sends the next key only
 * once the page has taken the last one). Such a click would act on a line that still lacks
 * its last characters, and move the keyboard away from it, so they land elsewhere. A click that
 * comes while keys are still arriving into a text field therefore waits until they stop.
 */

/** Keys that come closer together than this are one burst of typing. */
export const BURST_GAP_MS = 120;
/** A click never waits longer than this, even under a held-down key. */
export const LONGEST_WAIT_MS = 1000;

/** True when a press at `now` comes while typing into a field is still arriving. */
export function pressWaitsForTyping(press: {
  now: number;
  lastKeyAt: number;
  /** The keyboard is in a text field. */
  typingInField: boolean;
  /** The press lands in that same field (placing the caret, selecting). */
  onThatField: boolean;
}): boolean {
  return press.typingInField && !press.onThatField && press.now - press.lastKeyAt < BURST_GAP_MS;
}

/** The delay after which a click held at `heldAt` is let through, checked again at `now`. */
export function heldClickWait(now: number, lastKeyAt: number, heldAt: number): number {
  const quiet = BURST_GAP_MS - (now - lastKeyAt);
  const cap = LONGEST_WAIT_MS - (now - heldAt);
  return Math.max(0, Math.min(quiet, cap));
}
