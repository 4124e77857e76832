/**
 * A small note over the chart's corner while it is being drawn. Once the chart is complete
 * the note stays in the page unseen: taking an element out from above a large drawing made
 * WebKit paint all of it again, a third of a second at 20,000 boxes.
 */
export function BuildProgress({ share, done }: { share: number; done: boolean }) {
  const percent = Math.floor(share * 100);
  return (
    <div
      className={done ? 'flow-progress flow-progress-done' : 'flow-progress'}
      role="progressbar"
      aria-label="Drawing the chart"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
    >
      {`DRAWING... ${percent}%`}
    </div>
  );
}
