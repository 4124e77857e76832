// When the frame after an input was painted, as a page script can tell: the first task to run
// after the frame's animation callback. Chromium runs a posted message first; WebKit may run a
// timer that was already waiting ahead of it (a chart's painting slice, say), so the probe posts
// both and takes whichever comes first, which is the frame, not the work queued behind it.

/**
 * Page-side source of `kvxAfterFrame(callback)`: calls `callback` in the first task after the
 * next frame. Kept as text, to be put at the start of a probe's own script.
 */
export const AFTER_FRAME_SOURCE = `const kvxAfterFrame = (callback) => requestAnimationFrame(() => {
  let called = false;
  const once = () => { if (!called) { called = true; callback(); } };
  const channel = new MessageChannel();
  channel.port1.onmessage = once;
  channel.port2.postMessage(null);
  setTimeout(once, 0);
});`;
