// Throughput of the script reader and writer, beside a bare split of the same text into
// lines (the floor: no reader can do less), and the reader on hostile inputs. Then the
// cost of one edit in a 10,000-node document.
// Timings are medians of interleaved runs, so a busy machine slows all of them alike.
// Run: npx tsx bench/document.ts
import {
  addResponse,
  parseDialogueScript,
  updateNodeField,
  updateOptionField,
  writeDialogueScript,
  type DialogueFile,
} from '../ui/document/index.ts';
import { generateDialogue, hostileScripts } from './documentInputs.ts';

const MB = 1024 * 1024;
const quiet = { warn: () => {} };

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] as number;
}

/** Median milliseconds of each task, the tasks run in turn `rounds` times. */
function timeInTurn(tasks: Record<string, () => unknown>, rounds: number): Record<string, number> {
  const samples: Record<string, number[]> = {};
  for (const name of Object.keys(tasks)) samples[name] = [];
  for (let round = 0; round < rounds; round++) {
    for (const [name, task] of Object.entries(tasks)) {
      const start = performance.now();
      task();
      samples[name]?.push(performance.now() - start);
    }
  }
  return Object.fromEntries(Object.entries(samples).map(([name, s]) => [name, median(s)]));
}

const mbPerSecond = (chars: number, ms: number) =>
  (chars / MB / (ms / 1000)).toFixed(0).padStart(5);
const ratio = (value: number) => value.toFixed(2).padStart(6);

function documentToSize(bytes: number, quoted = false): DialogueFile {
  // About 370 characters per node; grow until the text is large enough.
  let size = Math.ceil(bytes / 370);
  for (;;) {
    const file = generateDialogue(size, 7, quoted);
    if (writeDialogueScript(file).length >= bytes) return file;
    size = Math.ceil(size * 1.1);
  }
}

function throughput(label: string, file: DialogueFile, rounds: number): number {
  const text = writeDialogueScript(file);
  const times = timeInTurn(
    {
      floor: () => text.split('\n').length,
      parse: () => parseDialogueScript(text, quiet),
      write: () => writeDialogueScript(file),
    },
    rounds,
  );
  const floor = times.floor as number;
  const parse = times.parse as number;
  const write = times.write as number;
  console.log(
    `${label.padEnd(44)} ${(text.length / MB).toFixed(1).padStart(5)} MB ` +
      `floor ${mbPerSecond(text.length, floor)} MB/s | parse ${mbPerSecond(text.length, parse)} MB/s ` +
      `(${ratio(parse / floor)} x floor) | write ${mbPerSecond(text.length, write)} MB/s (${ratio(write / floor)} x floor)`,
  );
  return parse / text.length;
}

console.log('Reader and writer (median of interleaved runs)');
const ordinary = documentToSize(10 * MB);
const parsePerChar = throughput(`10 MB script, ${ordinary.tree.size} nodes`, ordinary, 9);
throughput('5,000-node document', generateDialogue(5000, 3), 25);
throughput('10 MB with a quote in every line (exact copy)', documentToSize(10 * MB, true), 7);

console.log('\nHostile 10 MB inputs: parse time per character against the ordinary script');
for (const [name, text] of Object.entries(hostileScripts(10 * MB))) {
  const times = timeInTurn(
    {
      floor: () => text.split('\n').length,
      parse: () => {
        try {
          parseDialogueScript(text, quiet);
        } catch {
          // Some of them hold no usable node; reading them still has to finish in time.
        }
      },
    },
    5,
  );
  const parse = times.parse as number;
  console.log(
    `${name.padEnd(44)} parse ${mbPerSecond(text.length, parse)} MB/s, ` +
      `${ratio(parse / text.length / parsePerChar)} x ordinary`,
  );
}

console.log('\nOne edit in a 10,000-node document (microseconds, median)');
const large = generateDialogue(10_000, 11);
const nodeIds = large.tree.keys();
const middle = nodeIds[5000] as string;
const firstResponse = large.tree.get('root')?.options[0]?.id ?? '';
let typed = large;
let added = large;
const copies = new Map(large.tree.entries());
const EDITS = 2000;
const perEdit = (task: (i: number) => void) => () => {
  for (let i = 0; i < EDITS; i++) task(i);
};
const editTimes = timeInTurn(
  {
    'type a character (updateNodeField)': perEdit((i) => {
      typed = updateNodeField(typed, middle, 'line', `typed ${i}`);
    }),
    'change a response (updateOptionField)': perEdit((i) => {
      typed = updateOptionField(typed, 'root', firstResponse, 'playertext', `typed ${i}`);
    }),
    // Each to another node, as a writer adds a few responses here and there.
    'add a response (addResponse)': perEdit((i) => {
      added = addResponse(added, nodeIds[i % nodeIds.length] as string);
    }),
    'walk after adding (addResponse + keys)': perEdit((i) => {
      added = addResponse(added, nodeIds[(i * 7) % nodeIds.length] as string);
      added.tree.keys();
    }),
    'for scale: copy a 10,000-entry Map': perEdit(() => {
      new Map(copies);
    }),
  },
  7,
);
for (const [name, ms] of Object.entries(editTimes)) {
  console.log(`${name.padEnd(44)} ${((ms * 1000) / EDITS).toFixed(2).padStart(8)} us`);
}
