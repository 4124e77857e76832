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
}

/** Long enough to get on with the work, short enough that input waits unnoticed. */
const SLICE_MS = 40;

const nextTask = () => new Promise<void>((resume) => setTimeout(resume, 0));

/**
 * Runs `steps` over several tasks, pausing once a slice has run `sliceMs`, so the page
 * keeps answering input while a large document is worked through.
 */
export async function runInSlices<T>(steps: Steps<T>, options: SliceOptions = {}): Promise<T> {
  const pause = options.pause ?? nextTask;
  const sliceMs = options.sliceMs ?? SLICE_MS;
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
