// The chart of the conversation as the rest of the page sees it.
export { DialogueChart } from './DialogueChart.tsx';
export { DialogueVisualizer } from './DialogueVisualizer.tsx';
