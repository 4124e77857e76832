// What the problems list and the statistics cost on a large document: the first check after a
// load (every node new), and the check after one edit (one node new, the rest shared).
// Run: npx tsx bench/problems.ts
import {
  addResponse,
  dialogueStats,
  findProblems,
  updateNodeField,
  type DialogueFile,
} from '../ui/document/index.ts';
import { generateDialogue } from './documentInputs.ts';

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] as number;
}

function time(task: () => unknown): number {
  const start = performance.now();
  task();
  return performance.now() - start;
}

for (const size of [2_000, 20_000, 100_000]) {
  const loads: number[] = [];
  const edits: number[] = [];
  const statsLoads: number[] = [];
  const statsEdits: number[] = [];
  const adds: number[] = [];
  let problems = 0;
  for (let round = 0; round < 15; round++) {
    // A fresh document each round: no node has been checked before.
    const file = generateDialogue(size, round + 1);
    loads.push(time(() => (problems = findProblems(file).length)));
    statsLoads.push(time(() => dialogueStats(file)));
    const someId = file.tree.keys()[Math.floor(size / 2)] as string;
    const edited: DialogueFile = updateNodeField(file, someId, 'line', `Edit ${round}.`);
    edits.push(time(() => findProblems(edited)));
    statsEdits.push(time(() => dialogueStats(edited)));
    // A new response with its new node: the tree grows, so the walk from the root runs again.
    const grown = addResponse(edited, someId);
    adds.push(time(() => findProblems(grown)));
  }
  console.log(
    `${size} nodes (${problems} problems): check after load ${median(loads).toFixed(2)} ms, ` +
      `after an edit ${median(edits).toFixed(2)} ms, ` +
      `after an added response ${median(adds).toFixed(2)} ms; stats after load ${median(statsLoads).toFixed(2)} ms, ` +
      `after an edit ${median(statsEdits).toFixed(2)} ms`,
  );
}
