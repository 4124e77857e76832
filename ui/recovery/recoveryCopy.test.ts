import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import {
  DEFAULT_DIALOGUE,
  addResponse,
  updateNodeField,
  writeDialogueScript,
  type DialogueFile,
} from '../document/index.ts';
import { fakeFile, fakeNode, fakeOption } from '../document/testDocuments.ts';
import {
  LOST_RECORD,
  RECOVERY_KEY,
  readRecoveryRecord,
  storageRecoveryStore,
  writeRecoveryRecord,
  type DialogueInHand,
} from './recoveryCopy.ts';
import { packText } from './packedText.ts';

/** What both engines let one site keep in session storage, in ASCII characters. */
const SESSION_STORAGE_CHARACTERS = 5 * 1024 * 1024;

let idCounter = 0;
const ids = () => `id_1700000000000_${(idCounter++).toString(36)}`;

/** A conversation of `size` nodes in a chain with side branches, each line a little different. */
function conversation(size: number, line: (i: number) => string = (i) => `Line ${i}.`) {
  const nodeIds = Array.from({ length: size }, (_, i) => (i === 0 ? 'root' : `id_${i}_n${i % 97}`));
  return fakeFile(
    nodeIds.map((id, i) =>
      fakeNode(id, {
        line: line(i),
        notes: i % 5 === 0 ? `Note ${i}` : '',
        is_wtg: i % 7 === 0,
        options: [1, 2, 3]
          .filter((step) => i + step < size)
          .map((step) =>
            fakeOption({
              playertext: `Answer ${i}/${step}`,
              linkto: nodeIds[i + step],
              intcheck: (i + step) % 10,
            }),
          ),
      }),
    ),
    'root',
    [
      ['NPCName', 'Warden'],
      ['Location', 'Ash Gate'],
    ],
  );
}

async function roundTrip(inHand: DialogueInHand) {
  const record = await writeRecoveryRecord(inHand);
  if (record === undefined) throw new Error('no record');
  return { record, recovery: await readRecoveryRecord(record) };
}

/** The recovery gives back the same script text, the same path and the same view. */
async function expectExactRoundTrip(inHand: DialogueInHand) {
  const { recovery } = await roundTrip(inHand);
  expect(recovery.kind).toBe('recovered');
  if (recovery.kind !== 'recovered') return;
  expect(writeDialogueScript(recovery.file)).toBe(writeDialogueScript(inHand.file));
  expect(recovery.history).toEqual(inHand.history);
  expect(recovery.view).toBe(inHand.view);
}

const edited: DialogueFile = (() => {
  let file = addResponse(DEFAULT_DIALOGUE, 'root', ids);
  file = updateNodeField(file, 'root', 'line', 'He said "run!"\nThen /* silence */.');
  return updateNodeField(file, 'id_1700000000000_0', 'notes', 'Ash — «пепел» 灰 😀');
})();

describe('the recoverable copy', () => {
  test.each([
    ['the default dialogue', DEFAULT_DIALOGUE, ['root'], 'front_page'],
    ['edits the plain format cannot carry', edited, ['root', 'id_1700000000000_0'], 'editor'],
    [
      'text with lone surrogates',
      conversation(3, (i) => `Broken \ud800 pair ${i} \udc00`),
      ['root', 'id_2_n2'],
      'player_view',
    ],
    ['a path through missing nodes', conversation(4), ['root', 'gone', 'id_3_n3'], 'editor'],
  ])('gives back %s exactly: script text, path and view', async (_, file, history, view) => {
    await expectExactRoundTrip({ file, history, view });
  });

  test('gives back any node text exactly', async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.string({ unit: 'binary' }),
        fc.string({ unit: 'grapheme' }),
        async (line, notes) => {
          const file = updateNodeField(
            updateNodeField(conversation(2), 'root', 'line', line),
            'id_1_n1',
            'notes',
            notes,
          );
          await expectExactRoundTrip({ file, history: ['root', 'id_1_n1'], view: 'editor' });
        },
      ),
      { numRuns: 60 },
    );
  });

  test('a large dialogue is copied over many slices and comes back whole', async () => {
    const file = conversation(3000, (i) => `"Line ${i}," she says.`);
    let pauses = 0;
    const slices = { sliceMs: 1, pause: async () => void pauses++ };
    const record = await writeRecoveryRecord({ file, history: ['root'], view: 'editor' }, slices);
    expect(pauses).toBeGreaterThan(10);
    pauses = 0;
    const recovery = await readRecoveryRecord(record ?? '', slices);
    expect(pauses).toBeGreaterThan(2);
    expect(recovery.kind === 'recovered' && writeDialogueScript(recovery.file)).toBe(
      writeDialogueScript(file),
    );
  }, 60_000);

  test('a copy no longer wanted stops at the next slice', async () => {
    let wanted = true;
    let pauses = 0;
    const record = await writeRecoveryRecord(
      { file: conversation(3000), history: ['root'], view: 'editor' },
      {
        sliceMs: 0,
        pause: async () => {
          pauses++;
          wanted = false;
        },
        stillWanted: () => wanted,
      },
    );
    expect(record).toBeUndefined();
    expect(pauses).toBe(1);
  });

  test('20,000 nodes whose every line needs the exact copy fit in session storage', async () => {
    const file = conversation(
      20_000,
      (i) => `"Stop right there, ${i}," the ${i % 13}th guard says.`,
    );
    expect(writeDialogueScript(file).length).toBeGreaterThan(2 * SESSION_STORAGE_CHARACTERS);
    const record = await writeRecoveryRecord({ file, history: ['root'], view: 'editor' });
    expect(record?.length).toBeLessThan(SESSION_STORAGE_CHARACTERS / 2);
  }, 60_000);
});

describe('a record that does not read', () => {
  const good = writeRecoveryRecord({ file: edited, history: ['root'], view: 'editor' }).then(
    (record) => record ?? '',
  );
  test.each([
    ['an empty record', () => ''],
    ['the record of a dialogue that could not be kept', () => LOST_RECORD],
    ['another format version', (r: string) => r.replace('kvx-recovery 1', 'kvx-recovery 2')],
    ['a header that is no JSON', (r: string) => r.replace('{"history"', '{history')],
    ['an empty path', (r: string) => r.replace(/"history":\[[^\]]*\]/, '"history":[]')],
    ['a path of numbers', (r: string) => r.replace(/"history":\[[^\]]*\]/, '"history":[1]')],
    ['an unknown encoding', (r: string) => r.replace('"utf-8"', '"latin1"')],
    ['the wrong encoding', (r: string) => r.replace('"utf-8"', '"utf-16le"')],
    ['a body cut short', (r: string) => r.slice(0, -12)],
    ['a body with one character changed', (r: string) => flipCharacter(r, r.length - 40)],
    ['a body that is no base64', (r: string) => `${r.slice(0, r.lastIndexOf('\n') + 1)}%%%%`],
    ['a body with text after it', (r: string) => `${r}AAAA`],
  ])('is lost: %s', async (_, damage) => {
    expect(await readRecoveryRecord(damage(await good))).toEqual({ kind: 'lost' });
  });

  test('is lost when the packed text is no dialogue script', async () => {
    const packed = await packText('Just a note, no node in it.');
    const header = JSON.stringify({ history: ['root'], view: 'editor', encoding: 'utf-8' });
    const record = `${LOST_RECORD}\n${header}\n${packed?.base64}`;
    expect(await readRecoveryRecord(record)).toEqual({ kind: 'lost' });
  });
});

describe('the store', () => {
  test('keeps the record under one key of the storage area', () => {
    const area = new Map<string, string>();
    const store = storageRecoveryStore({
      getItem: (key) => area.get(key) ?? null,
      setItem: (key, value) => void area.set(key, value),
      removeItem: (key) => void area.delete(key),
    });
    expect(store.read()).toBeNull();
    store.write('record');
    expect([...area]).toEqual([[RECOVERY_KEY, 'record']]);
    store.remove();
    expect(area.size).toBe(0);
  });
});

function flipCharacter(text: string, at: number): string {
  const replacement = text[at] === 'A' ? 'B' : 'A';
  return text.slice(0, at) + replacement + text.slice(at + 1);
}
