// The in-page probe shared by the typing benchmarks.

export interface Figures {
  handled: number[];
  painted: number[];
}

/**
 * Records, for every key press and every click on a box, how long after the input
 * event was made the page had handled it (React has committed) and had painted the
 * next frame (a task posted from the frame's animation callback runs after its paint).
 * Kept as text: the bench runner's transform would add helpers the page lacks.
 */
export const INSTALL_PROBE = `(() => {
  window.kvxProbe = { handled: [], painted: [] };
  const measure = (event) => {
    const start = event.timeStamp;
    setTimeout(() => window.kvxProbe.handled.push(performance.now() - start), 0);
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.kvxProbe.painted.push(performance.now() - start);
      channel.port2.postMessage(null);
    });
  };
  document.addEventListener('keydown', measure, true);
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('.flow-node')) measure(event);
  }, true);
})()`;

export const median = (xs: number[]) =>
  [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? NaN;
