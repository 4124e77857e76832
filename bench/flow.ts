// Layout time of the flow chart for generated documents: a full layout, the re-layout
// after one typed character (what every keystroke in the editor costs), and after an
// added response (which moves boxes, so the walk runs again).
// Beside them, a reference pass that only looks every node up once and records it:
// on a small machine even that grows faster than the node count once the data leaves
// the cache, so the layout is judged linear when its cost per reference pass holds.
// Last, the overview (the chart's shape painted where its boxes are too small to see): its
// pixels for the fitted chart of the chart panel at 800 x 600, at pixel ratios 1 and 2.
// Run: npx tsx bench/flow.ts
import { addResponse, updateNodeField, type DialogueFile } from '../ui/document/index.ts';
import { createFlowChartCache } from '../ui/flow/model/flowChart.ts';
import { layoutDialogueFlow } from '../ui/flow/model/layoutDialogueFlow.ts';
import { buildFlowChart } from '../ui/flow/model/flowChart.ts';
import { sceneOf } from '../ui/flow/model/flowScene.ts';
import { fitView } from '../ui/flow/camera/flowViewport.ts';
import { overviewPixelsInSteps, type OverviewColours } from '../ui/flow/picture/overview.ts';
import { runSteps } from '../ui/document/index.ts';
import { generateDocument, type DocumentShape } from './flowDocuments.ts';

const SIZES = [1_000, 10_000] as const;
const SHAPES: DocumentShape[] = ['wide tree', 'long chain'];
const ROUNDS = 15;
const RUNS_PER_ROUND = 10;

interface Case {
  shape: DocumentShape;
  size: number;
  tasks: Record<Measure, () => void>;
  samples: Record<Measure, number[]>;
}
type Measure = 'reference' | 'layout' | 'keystroke' | 'new response';
const MEASURES: Measure[] = ['reference', 'layout', 'keystroke', 'new response'];

function referencePass(file: DialogueFile): () => void {
  const ids = file.tree.keys();
  return () => {
    const seen = new Map<string, number>();
    for (let i = 0; i < ids.length; i++) seen.set(ids[i]!, file.tree.get(ids[i]!)!.options.length);
  };
}

/** One character typed into a node halfway through the walk, then the chart rebuilt. */
function keystroke(file: DialogueFile): () => void {
  const chartFor = createFlowChartCache();
  chartFor(file.tree, file.rootId);
  const middle = `n${Math.floor(file.tree.size / 2)}`;
  let current = file;
  let typed = 0;
  return () => {
    typed += 1;
    current = updateNodeField(current, middle, 'line', `typed ${typed}`);
    chartFor(current.tree, current.rootId);
  };
}

/** A response added to a node halfway through the walk, then the chart rebuilt. */
function newResponse(file: DialogueFile): () => void {
  const chartFor = createFlowChartCache();
  chartFor(file.tree, file.rootId);
  const middle = `n${Math.floor(file.tree.size / 2)}`;
  let current = file;
  let added = 0;
  return () => {
    added += 1;
    current = addResponse(current, middle, () => `added${added}_${Math.random()}`);
    chartFor(current.tree, current.rootId);
  };
}

const cases: Case[] = [];
for (const shape of SHAPES) {
  for (const size of SIZES) {
    const file = generateDocument(shape, size);
    cases.push({
      shape,
      size,
      tasks: {
        reference: referencePass(file),
        layout: () => layoutDialogueFlow(file.tree, file.rootId),
        keystroke: keystroke(file),
        'new response': newResponse(generateDocument(shape, size)),
      },
      samples: { reference: [], layout: [], keystroke: [], 'new response': [] },
    });
  }
}

// Rounds go through every case in turn, so load from other programs falls on all alike.
for (const c of cases) for (const m of MEASURES) for (let i = 0; i < 20; i++) c.tasks[m]();
for (let round = 0; round < ROUNDS; round++) {
  for (const c of cases) {
    for (const m of MEASURES) {
      for (let i = 0; i < RUNS_PER_ROUND; i++) {
        const start = performance.now();
        c.tasks[m]();
        c.samples[m].push(performance.now() - start);
      }
    }
  }
}

const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b);
const median = (xs: number[]) => sorted(xs)[Math.floor(xs.length / 2)]!;
const best = (xs: number[]) => sorted(xs)[0]!;

const row = (cells: string[]) => console.log(cells.map((c) => c.padStart(13)).join(''));
console.log('milliseconds, median (best) of', ROUNDS * RUNS_PER_ROUND, 'runs');
row(['shape', 'nodes', ...MEASURES]);
for (const c of cases) {
  row([
    c.shape,
    String(c.size),
    ...MEASURES.map((m) => `${median(c.samples[m]).toFixed(3)} (${best(c.samples[m]).toFixed(2)})`),
  ]);
}
console.log('');
for (const shape of SHAPES) {
  const [small, large] = SIZES.map((size) =>
    cases.find((c) => c.shape === shape && c.size === size)!,
  );
  const ratio = (m: Measure) => median(large!.samples[m]) / median(small!.samples[m]);
  const perReference = (c: Case) => median(c.samples.layout) / median(c.samples.reference);
  console.log(
    `${shape}: 10k/1k  layout ${ratio('layout').toFixed(1)}x  keystroke ${ratio('keystroke').toFixed(1)}x` +
      `  new response ${ratio('new response').toFixed(1)}x` +
      `  reference pass ${ratio('reference').toFixed(1)}x;` +
      `  layout per reference pass ${perReference(small!).toFixed(1)} at 1k, ${perReference(large!).toFixed(1)} at 10k`,
  );
}

// The overview: the chart panel's drawing area at 800 x 600 is about 256 x 379 CSS pixels.
const PANEL = { width: 256, height: 379 };
const OVERVIEW_COLOURS: OverviewColours = {
  box: [160, 155, 142],
  dense: [255, 200, 87],
  line: [58, 53, 41],
};
console.log('');
console.log('overview of the fitted chart (256 x 379 CSS pixels), milliseconds, median of 15');
row(['shape', 'nodes', 'ratio 1', 'ratio 2']);
for (const [shape, size] of [
  ['wide tree', 200],
  ['long chain', 1_000],
  ['wide tree', 20_000],
  ['long chain', 20_000],
  ['many back links', 20_000],
  ['branching chains', 50_000],
  ['branching chains', 100_000],
] as const) {
  const file = generateDocument(shape, size);
  const chart = buildFlowChart(layoutDialogueFlow(file.tree, file.rootId));
  const scene = sceneOf(chart);
  const view = fitView(chart.viewBoxRect!, PANEL);
  const times = [1, 2].map((ratio) => {
    const samples: number[] = [];
    for (let i = 0; i < 15; i++) {
      const start = performance.now();
      runSteps(
        overviewPixelsInSteps(
          scene,
          view,
          ratio,
          PANEL.width * ratio,
          PANEL.height * ratio,
          OVERVIEW_COLOURS,
        ),
      );
      samples.push(performance.now() - start);
    }
    return median(samples).toFixed(2);
  });
  row([shape, String(size), ...times]);
}
