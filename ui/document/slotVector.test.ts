import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { vectorChanges, vectorFrom, vectorGet, vectorPush, vectorSet } from './slotVector.ts';

const read = (vector: ReturnType<typeof vectorFrom<number>>, length: number) =>
  Array.from({ length }, (_, slot) => vectorGet(vector, slot));

const changes = (
  a: ReturnType<typeof vectorFrom<number>>,
  b: ReturnType<typeof vectorFrom<number>>,
  length: number,
) => {
  const slots: number[] = [];
  vectorChanges(a, b, length, (slot) => slots.push(slot));
  return slots.sort((x, y) => x - y);
};

describe('slot vector', () => {
  // Lengths around the chunk and page edges, where a push starts a new chunk or page.
  const lengths = fc.oneof(
    fc.constantFrom(0, 1, 31, 32, 33, 1023, 1024, 1025, 2048),
    fc.integer({ min: 0, max: 5000 }),
  );
  const edit = fc.oneof(
    fc.record({ kind: fc.constant('set' as const), at: fc.nat(), value: fc.integer() }),
    fc.record({ kind: fc.constant('push' as const), value: fc.integer() }),
  );

  test('reads back what a plain list of the same edits holds; only edited slots differ', () => {
    fc.assert(
      fc.property(lengths, fc.array(edit, { maxLength: 30 }), (length, edits) => {
        const model = Array.from({ length }, (_, i) => i);
        let vector = vectorFrom(model);
        for (const change of edits) {
          const before = vector;
          const beforeModel = model.slice();
          if (change.kind === 'push') {
            vector = vectorPush(vector, model.length, change.value);
            model.push(change.value);
          } else {
            if (model.length === 0) continue;
            const slot = change.at % model.length;
            vector = vectorSet(vector, slot, change.value);
            model[slot] = change.value;
          }
          // The older vector is left as it was.
          expect(read(before, beforeModel.length)).toEqual(beforeModel);
          const differing = beforeModel.flatMap((value, slot) =>
            model[slot] !== value ? [slot] : [],
          );
          expect(changes(before, vector, beforeModel.length)).toEqual(differing);
        }
        expect(read(vector, model.length)).toEqual(model);
      }),
      { numRuns: 150 },
    );
  });

  test('replacing one value of 20,000 copies one chunk and one page, sharing all else', () => {
    const vector = vectorFrom(Array.from({ length: 20_000 }, (_, i) => i));
    const changed = vectorSet(vector, 12_345, -1);
    const changedPages = vector.flatMap((page, i) => (changed[i] === page ? [] : [i]));
    expect(changedPages).toHaveLength(1);
    const oldPage = vector[changedPages[0]!]!;
    const page = changed[changedPages[0]!]!;
    expect(page.filter((chunk, i) => oldPage[i] !== chunk)).toHaveLength(1);
  });
});
