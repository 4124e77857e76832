/** Work done in steps: it pauses (yields) now and then and returns its result at the end. */
export type Steps<T> = Generator<void, T, void>;

/** Runs `steps` to the end in one go. */
export function runSteps<T>(steps: Steps<T>): T {
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
  }
}

export interface SliceOptions {
  /** Awaited between two slices (by default a new task). */
  readonly pause?: () => Promise<void>;
  /** How long one slice may run before a pause. */
  readonly sliceMs?: number;
  /**
   * Takes the work's slices, the first one too, in turns with the page's other background
   * work, each turn a task of its own, so two kinds of work never share one task and the
   * kind that comes first in WORK_ORDER goes first. Instead of `pause`.
   */
  readonly turn?: WorkKind;
}

/**
 * The page's background work, in the order it is given turns: the chart the writer waits to
 * see, then what the editor shows out of sight (a node's further response cards), then the
 * problems and figures beside it, then the chart's lookups, which only a zoom or a click in
 * the picture needs (and which are made on the spot should one come first).
 */
export const WORK_ORDER = ['chart', 'editor', 'problems', 'figures', 'chart lookups'] as const;
export type WorkKind = (typeof WORK_ORDER)[number];

/** Long enough to get on with the work, short enough that input waits unnoticed. */
const SLICE_MS = 40;
/**
 * A slice of work that takes turns: a key pressed meanwhile waits for one such slice at most,
 * and the frame that answers it for no more than two.
 */
const TURN_SLICE_MS = 8;

const nextTask = () => new Promise<void>((resume) => setTimeout(resume, 0));

/**
 * Runs `steps` over several tasks, pausing once a slice has run `sliceMs`, so the page
 * keeps answering input while a large document is worked through.
 */
export async function runInSlices<T>(steps: Steps<T>, options: SliceOptions = {}): Promise<T> {
  const { turn } = options;
  const pause = turn === undefined ? (options.pause ?? nextTask) : () => takeTurn(turn);
  const sliceMs = options.sliceMs ?? (turn === undefined ? SLICE_MS : TURN_SLICE_MS);
  if (turn !== undefined) await takeTurn(turn);
  let sliceStart = performance.now();
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
    if (performance.now() - sliceStart >= sliceMs) {
      await pause();
      sliceStart = performance.now();
    }
  }
}

/** `steps`, given up (undefined) at the first step after `stillWanted` turns false. */
export function* whileWanted<T>(steps: Steps<T>, stillWanted: () => boolean): Steps<T | undefined> {
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
    if (!stillWanted()) return undefined;
    yield;
  }
}

interface Waiting {
  readonly rank: number;
  readonly resume: () => void;
}
/** The work waiting for a turn, in the order it asked. */
const waiting: Waiting[] = [];
let turnAsked = false;

/** Resolves in a task of its own, once no work before `kind` in WORK_ORDER is waiting. */
function takeTurn(kind: WorkKind): Promise<void> {
  return new Promise((resume) => {
    waiting.push({ rank: WORK_ORDER.indexOf(kind), resume });
    askForTurn();
  });
}

function askForTurn(): void {
  if (turnAsked || waiting.length === 0) return;
  turnAsked = true;
  setTimeout(giveTurn, 0);
}

/** While set, no turn is given until it has resolved. */
let hold: Promise<void> | undefined;

/**
 * Gives no more turns until `until` resolves: the page's answer to a key or a click, say, gets
 * the next frame before any more background work runs.
 */
export function holdTurns(until: Promise<void>): void {
  const over = () => {
    if (hold === held) hold = undefined;
  };
  const held: Promise<void> = until.then(over, over);
  hold = held;
}

/** One slice of the first waiting work of the first kind: it runs once this task's own code is done. */
function giveTurn(): void {
  if (hold !== undefined) {
    void hold.then(() => setTimeout(giveTurn, 0));
    return;
  }
  turnAsked = false;
  let first = 0;
  for (let i = 1; i < waiting.length; i++) {
    if (waiting[i]!.rank < waiting[first]!.rank) first = i;
  }
  const [next] = waiting.splice(first, 1);
  next?.resume();
  askForTurn();
}
