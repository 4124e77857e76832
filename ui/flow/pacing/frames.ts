/**
 * Calls `task` in a task of its own once the next frame has been drawn; returns a cancel.
 * A slice timed from one such call to the next counts the frame that showed it, which is
 * where most of a large drawing's cost lies.
 */
export function afterNextFrame(task: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(task, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/** Resolves in a task of its own once the next frame has been drawn. */
export function nextFrameDrawn(): Promise<void> {
  return new Promise((resume) => afterNextFrame(resume));
}
