// Random documents for the property tests: texts full of what trips CSV and spreadsheets.
import fc from 'fast-check';
import type { DialogueFile } from '../document/model.ts';
import { fakeFile } from '../document/testDocuments.ts';

const tricky = fc.constantFrom(
  ',',
  ';',
  '"',
  '""',
  '\n',
  '\r\n',
  '\r',
  '\t',
  ' ',
  "'",
  '=',
  '=SUM(A1:A3)',
  '+1',
  '-',
  '@here',
  '#',
  '#1',
  '😀',
  '👩‍👩‍👧',
  'שלום',
  'مرحبا',
  '\u202e',
  '\ufeff',
  'é',
  'a',
  '7',
);

/**
 * Texts as a writer may type them: well formed (a lone surrogate has no UTF-8 form) and without
 * U+FFFD, which in a table stands for bytes that were not UTF-8.
 */
export const anyText = fc
  .oneof(
    fc.string({ unit: 'grapheme' }),
    fc.array(tricky, { maxLength: 8 }).map((pieces) => pieces.join('')),
  )
  .filter((text) => !text.includes('\ufffd'));

const anyId = fc.oneof(
  fc.stringMatching(/^[a-z0-9_#-]{1,6}$/),
  fc.constantFrom('root', '0', '10', '__proto__', '=1', 'a#1', 'a#'),
  anyText,
);

/** Any document the editor holds: every link has its node, the root is a node. */
export const anyDocument: fc.Arbitrary<DialogueFile> = fc
  .record({
    metadata: fc.uniqueArray(
      fc.tuple(fc.constantFrom('NPCName', 'Location', 'Language', 'Mood'), anyText),
      {
        selector: ([key]) => key,
        maxLength: 3,
      },
    ),
    ids: fc.uniqueArray(anyId, { minLength: 1, maxLength: 6 }),
  })
  .chain(({ metadata, ids }) =>
    fc.record({
      rootId: fc.constantFrom(...ids),
      metadata: fc.constant(metadata),
      nodes: fc.tuple(
        ...ids.map((id) =>
          fc.record({
            id: fc.constant(id),
            line: anyText,
            notes: anyText,
            is_wtg: fc.boolean(),
            options: fc.array(
              fc.record({
                id: fc.uuid(),
                playertext: anyText,
                linkto: fc.constantFrom(...ids),
                intcheck: fc.oneof(fc.constant(null), fc.integer()),
                reaction: fc.constantFrom('REACTION_NEUTRAL', 'REACTION_ANGRY'),
                notes: anyText,
              }),
              { maxLength: 3 },
            ),
          }),
        ),
      ),
    }),
  )
  .map(({ nodes, rootId, metadata }) => fakeFile(nodes, rootId, metadata));
