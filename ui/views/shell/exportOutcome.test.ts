import { describe, expect, test } from 'vitest';
import { readExportOutcome } from './exportOutcome.ts';

describe('readExportOutcome', () => {
  test.each([
    [
      'a saved file',
      { ok: true, id: 3, fileName: 'dialogue (1).npd', folder: '/home/ann/Downloads' },
      { ok: true, id: 3, fileName: 'dialogue (1).npd', folder: '/home/ann/Downloads' },
    ],
    [
      'a failure',
      {
        ok: false,
        message: 'Export failed: cannot create /ro/dialogue.npd: Read-only file system',
      },
      {
        ok: false,
        message: 'Export failed: cannot create /ro/dialogue.npd: Read-only file system',
      },
    ],
    [
      'only the fields it knows',
      { ok: true, id: 1, fileName: 'a.npd', folder: '/f', path: '/etc' },
      { ok: true, id: 1, fileName: 'a.npd', folder: '/f' },
    ],
  ])('reads %s', (_name, detail, expected) => {
    expect(readExportOutcome(detail)).toEqual(expected);
  });

  test.each([
    ['nothing', undefined],
    ['null', null],
    ['a string', 'dialogue.npd'],
    ['no ok', { id: 1, fileName: 'a.npd', folder: '/f' }],
    ['ok as text', { ok: 'true', id: 1, fileName: 'a.npd', folder: '/f' }],
    ['a saved file without id', { ok: true, fileName: 'a.npd', folder: '/f' }],
    ['an id as text', { ok: true, id: '1', fileName: 'a.npd', folder: '/f' }],
    ['a fractional id', { ok: true, id: 1.5, fileName: 'a.npd', folder: '/f' }],
    ['a saved file without name', { ok: true, id: 1, folder: '/f' }],
    ['a saved file without folder', { ok: true, id: 1, fileName: 'a.npd' }],
    ['a failure without message', { ok: false }],
    ['a failure with a message object', { ok: false, message: { text: 'x' } }],
  ])('ignores %s', (_name, detail) => {
    expect(readExportOutcome(detail)).toBeUndefined();
  });
});
