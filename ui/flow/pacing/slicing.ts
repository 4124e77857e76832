/**
 * How the chart shares the page with the writer, in one place. Work that shows nothing by
 * itself (laying out, the chart's model and scene, the lookups) takes turns with the page's
 * other background work, the chart first (see WORK_ORDER). Work that changes what a frame
 * shows is sized to the frame: each slice of boxes added to the markup or taken out of it is
 * sized from the time the last slice took, its frame included (nextStep), and the picture
 * paints for a fixed share of the frame that asks for it and of each later one (PAINTING).
 */

/**
 * How far a chart has been put on screen, in groups of boxes and edges (see GROUP_SIZE).
 * A large chart is built a slice at a time so the page answers input in between: first
 * the boxes and edges of each group, then, where the scale lets them show, their texts.
 */
export interface ChartBuild {
  /** Groups [0, built) are drawn. */
  readonly built: number;
  /** Groups [0, texted) carry their box texts; never more than `built`. */
  readonly texted: number;
}

export const NOTHING_BUILT: ChartBuild = Object.freeze({ built: 0, texted: 0 });

/**
 * The next slice of `step` groups. Texts catch up with the groups already drawn before
 * more groups are added, and groups added while texts show come with their texts, so a
 * readable chart fills in readable and the texts are not laid out twice.
 */
export function advanceBuild(
  build: ChartBuild,
  groupCount: number,
  textShown: boolean,
  step: number,
): ChartBuild {
  const built = Math.min(build.built, groupCount);
  const texted = textShown ? Math.min(build.texted, built) : 0;
  if (textShown && texted < built) return { built, texted: Math.min(built, texted + step) };
  const grown = Math.min(groupCount, built + step);
  return { built: grown, texted: textShown ? grown : 0 };
}

/** True when every group is drawn, with its texts where they show. */
export function buildComplete(build: ChartBuild, groupCount: number, textShown: boolean): boolean {
  return build.built >= groupCount && (!textShown || build.texted >= groupCount);
}

/** The share of the work done, from 0 to 1, counting texts as half of it where they show. */
export function buildShare(build: ChartBuild, groupCount: number, textShown: boolean): number {
  if (groupCount === 0) return 1;
  const drawn = Math.min(build.built, groupCount) / groupCount;
  if (!textShown) return drawn;
  return (drawn + Math.min(build.texted, groupCount) / groupCount) / 2;
}

/**
 * What one slice should take, its rendering and painting included: well inside a quarter
 * second, yet long enough that a big chart needs few slices, since every frame that adds
 * to the drawing also lays out and paints what is already there.
 */
export const SLICE_TARGET_MS = 100;
/**
 * What one slice of taking an old chart apart should take, its frame included: WebKit takes
 * an element out for more than it cost to put in, and the old chart is no longer shown.
 */
export const TAKE_APART_TARGET_MS = 50;
const LARGEST_STEP = 64;

/**
 * The size of the next slice, from the size of the last one and the time from its start
 * to the start of this one (its rendering and painting included), aimed at `targetMs`.
 * Grows at most twofold and shrinks at most to half per slice, so one slow spell of the
 * machine cannot swing it.
 */
export function nextStep(step: number, elapsedMs: number, targetMs = SLICE_TARGET_MS): number {
  const fitted = elapsedMs > 0 ? (step * targetMs) / elapsedMs : step * 2;
  const bounded = Math.min(step * 2, Math.max(step / 2, fitted));
  return Math.max(1, Math.min(LARGEST_STEP, Math.round(bounded)));
}

/**
 * However slow the machine, a chart is drawn in about this many slices at most. At 20,000
 * boxes a slice is then some 600 boxes, which a frame styles and paints well inside a
 * quarter second; fewer, larger slices froze the page for half a second and more.
 */
const MOST_SLICES = 32;

/**
 * The size of the next slice of a chart of `groupCount` groups: fitted to the time the last
 * one took, but never so small that the chart needs more than MOST_SLICES. Each frame
 * that adds to the drawing also paints what is there, so many small slices cost more in
 * all than a few larger ones.
 */
export function sliceStep(step: number, elapsedMs: number, groupCount: number): number {
  return Math.max(nextStep(step, elapsedMs), Math.ceil(groupCount / MOST_SLICES));
}

/** How long the picture paints, in milliseconds, in each frame that shows it while it is made. */
export const PAINTING = {
  /** In the frame that asks for a new picture while an older one stands in for it, moved. */
  inFrameMs: 12,
  /** The same for the first picture of a chart, which has nothing to stand in for it. */
  firstPictureMs: 28,
  /** When only the current node changed: its boxes are patched on screen at once. */
  currentOnlyMs: 2,
  /** In each later frame, until the picture is done. */
  laterMs: 16,
} as const;
