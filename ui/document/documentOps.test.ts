// Every document operation, in random sequences over random documents.
import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { branchScript, pasteBranch, readBranch } from './branch.ts';
import { duplicateNode } from './duplicate.ts';
import type { DialogueFile } from './model.ts';
import { deleteNode, moveResponse, removeResponse } from './removal.ts';
import { replaceAll, replaceNext } from './replace.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';
import { contentOf, fakeFile, ruleBreaks } from './testDocuments.ts';

const quiet = { warn: () => {} };

const piece = fc.constantFrom(
  'a',
  'B',
  'gate',
  '"',
  '\n',
  '/*',
  'notes',
  ' ',
  'é',
  '😀',
  '$&',
  '.',
);
const text = fc.array(piece, { maxLength: 5 }).map((parts) => parts.join(''));
const name = fc.oneof(
  fc.constantFrom('root', 'a', 'b', 'a copy', '2', '10', '007', '', 'x notes', 'q"q'),
  text,
);

const anyDocument = fc
  .uniqueArray(name, { minLength: 1, maxLength: 6 })
  .chain((ids) =>
    fc.record({
      rootId: fc.constantFrom(...ids),
      nodes: fc.tuple(
        ...ids.map((id) =>
          fc.record({
            id: fc.constant(id),
            line: text,
            notes: text,
            is_wtg: fc.boolean(),
            options: fc.array(
              fc.record({
                id: fc.uuid(),
                playertext: text,
                linkto: fc.constantFrom(...ids),
                intcheck: fc.oneof(fc.constant(null), fc.integer({ min: -3, max: 9 })),
                reaction: fc.constantFrom('REACTION_NEUTRAL', 'angry', 'a b'),
                notes: text,
              }),
              { maxLength: 3 },
            ),
          }),
        ),
      ),
    }),
  )
  .map(({ nodes, rootId }) => fakeFile(nodes, rootId));

// One operation, with its picks as fractions so it fits any document.
const operation = fc.oneof(
  fc.record({ op: fc.constant('remove' as const), node: fc.nat(), option: fc.nat() }),
  fc.record({ op: fc.constant('delete' as const), node: fc.nat() }),
  fc.record({
    op: fc.constant('move' as const),
    node: fc.nat(),
    option: fc.nat(),
    offset: fc.constantFrom(-1, 1),
  }),
  fc.record({ op: fc.constant('duplicate' as const), node: fc.nat(), from: fc.nat() }),
  fc.record({
    op: fc.constant('paste' as const),
    node: fc.nat(),
    source: fc.option(anyDocument, { nil: undefined }),
    branch: fc.nat(),
  }),
  fc.record({
    op: fc.constant('replace' as const),
    node: fc.nat(),
    find: text,
    replacement: text,
    caseSensitive: fc.boolean(),
    all: fc.boolean(),
  }),
);
type Operation = typeof operation extends fc.Arbitrary<infer T> ? T : never;

let made = 0;
const makeId = () => `made_${made++}`;

function pick<T>(list: readonly T[], n: number): T {
  return list[n % list.length] as T;
}

/** The document after `step`, and the keys whose values it may change. */
function apply(file: DialogueFile, step: Operation): { file: DialogueFile; touched: Set<string> } {
  const keys = file.tree.keys();
  const nodeId = pick(keys, step.node);
  const options = file.tree.get(nodeId)?.options ?? [];
  const optionId = options.length > 0 ? pick(options, 'option' in step ? step.option : 0).id : '';
  switch (step.op) {
    case 'remove':
      return { file: removeResponse(file, nodeId, optionId), touched: new Set([nodeId]) };
    case 'move':
      return {
        file: moveResponse(file, nodeId, optionId, step.offset),
        touched: new Set([nodeId]),
      };
    case 'delete': {
      const linkers = keys.filter((id) =>
        file.tree.get(id)?.options.some((option) => option.linkto === nodeId),
      );
      return { file: deleteNode(file, nodeId).file, touched: new Set(linkers) };
    }
    case 'duplicate': {
      const from = pick(keys, step.from);
      return { file: duplicateNode(file, nodeId, from, makeId).file, touched: new Set([from]) };
    }
    case 'paste': {
      const source = step.source ?? file;
      const read = readBranch(branchScript(source, pick(source.tree.keys(), step.branch)), makeId);
      if (!('branch' in read)) throw new Error(read.error);
      const pasted = pasteBranch(file, nodeId, read.branch, makeId);
      return { file: pasted.file, touched: new Set([nodeId]) };
    }
    case 'replace': {
      const replace = {
        find: step.find,
        replacement: step.replacement,
        caseSensitive: step.caseSensitive,
      };
      const result = step.all ? replaceAll(file, replace) : replaceNext(file, replace, nodeId);
      return { file: result.file, touched: new Set(keys) };
    }
  }
}

describe('document operations', () => {
  test('keep the rules, every value they do not touch, and survive export and load', () => {
    fc.assert(
      fc.property(
        anyDocument,
        fc.array(operation, { minLength: 1, maxLength: 6 }),
        (start, steps) => {
          let file = start;
          for (const step of steps) {
            const before = file;
            const { file: after, touched } = apply(before, step);
            expect(ruleBreaks(after)).toEqual([]);
            expect(after.metadata).toBe(before.metadata);
            expect(after.rootId).toBe(before.rootId);
            // Kept keys keep their order, and untouched ones their very value.
            const kept = before.tree.keys().filter((id) => after.tree.has(id));
            expect(after.tree.keys().filter((id) => before.tree.has(id))).toEqual(kept);
            for (const id of kept) {
              if (!touched.has(id)) expect(after.tree.get(id)).toBe(before.tree.get(id));
            }
            const loaded = parseDialogueScript(writeDialogueScript(after), quiet);
            expect(contentOf(loaded)).toEqual(contentOf(after));
            file = after;
          }
        },
      ),
      { numRuns: 300 },
    );
  });
});
