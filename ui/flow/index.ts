// The chart of the conversation as the rest of the page sees it.
export { DialogueChart } from './DialogueChart.tsx';
export { DialogueVisualizer } from './DialogueVisualizer.tsx';
// The frame scheduler the chart paces itself by, for views that wait for a frame the same way.
export { afterNextFrame, nextFrameDrawn } from './pacing/frames.ts';
