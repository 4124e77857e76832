import { describe, expect, test } from 'vitest';
import { newDefaultDialogue, updateNodeField } from '../../document/index.ts';
import { ExportLedger } from './exportLedger.ts';
import type { ExportOutcome } from './exportOutcome.ts';

const saved = (id: number): ExportOutcome => ({
  ok: true,
  id,
  fileName: 'dialogue.npd',
  folder: '/home/ann/Downloads',
});
const failed: ExportOutcome = { ok: false, message: 'Export failed: the disk is full' };

const first = newDefaultDialogue();
const second = updateNodeField(first, 'root', 'line', 'second');

describe('ExportLedger', () => {
  test('outcomes belong to the exports in the order they started; a failure wrote nothing', () => {
    const ledger = new ExportLedger();
    ledger.started(first);
    ledger.started(second);
    ledger.started(first);
    expect(ledger.heard(saved(1))).toBe(first);
    expect(ledger.heard(failed)).toBeUndefined();
    expect(ledger.heard(saved(2))).toBe(first);
  });

  test('a download of no document (a table) takes its place in the order and writes no document', () => {
    const ledger = new ExportLedger();
    ledger.started(null);
    ledger.started(first);
    expect(ledger.heard(saved(1))).toBeUndefined();
    expect(ledger.heard(saved(2))).toBe(first);
  });

  test('an outcome with no export in flight (a folder that could not be shown) belongs to none', () => {
    const ledger = new ExportLedger();
    expect(ledger.heard(failed)).toBeUndefined();
    ledger.started(second);
    expect(ledger.heard(saved(1))).toBe(second);
  });

  test('a waiter hears the outcome of the next export of its document, not an earlier one', async () => {
    const ledger = new ExportLedger();
    ledger.started(first); // the toolbar's, still in flight
    const heard = ledger.outcomeOfNextExport(first);
    ledger.started(first);
    let settled: ExportOutcome | undefined;
    void heard.then((outcome) => (settled = outcome));
    ledger.heard(saved(1));
    await Promise.resolve();
    expect(settled).toBeUndefined();
    ledger.heard(failed);
    expect(await heard).toEqual(failed);
  });

  test('the outcome of the latest export of a document still in flight, or none', async () => {
    const ledger = new ExportLedger();
    expect(ledger.outcomeInFlight(first)).toBeUndefined();
    ledger.started(first);
    ledger.started(second);
    ledger.started(first);
    const ofFirst = ledger.outcomeInFlight(first);
    const ofSecond = ledger.outcomeInFlight(second);
    ledger.heard(failed);
    ledger.heard(saved(1));
    expect(await ofSecond).toEqual(saved(1));
    ledger.heard(saved(2));
    expect(await ofFirst).toEqual(saved(2));
    expect(ledger.outcomeInFlight(first)).toBeUndefined();
  });

  test('with no host answering, only the latest exports are remembered', () => {
    const ledger = new ExportLedger();
    for (let i = 0; i < 100; i++) ledger.started(first);
    ledger.started(second);
    let heard = 0;
    while (ledger.heard(saved(heard)) !== undefined) heard++;
    expect(heard).toBe(16);
  });
});
