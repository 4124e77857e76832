import { describe, expect, test } from 'vitest';
import { fileKeyCommand } from './fileKeys.ts';

const press = (key: string, mods: Partial<Record<'ctrl' | 'meta' | 'shift' | 'alt', boolean>>) => ({
  key,
  ctrlKey: mods.ctrl ?? false,
  metaKey: mods.meta ?? false,
  shiftKey: mods.shift ?? false,
  altKey: mods.alt ?? false,
});

describe('fileKeyCommand', () => {
  test.each([
    ['s', { ctrl: true }, 'export'],
    ['S', { ctrl: true }, 'export'],
    ['o', { ctrl: true }, 'load'],
    ['o', { meta: true }, 'load'],
    ['s', {}, null],
    ['s', { ctrl: true, shift: true }, null],
    ['o', { ctrl: true, alt: true }, null],
    ['z', { ctrl: true }, null],
  ] as const)('%s with %o is %s', (key, mods, command) => {
    expect(fileKeyCommand(press(key, mods))).toBe(command);
  });

  test.each([
    ['ы', 'KeyS', 'export'],
    ['щ', 'KeyO', 'load'],
    ['о', 'KeyJ', null],
  ] as const)('%s on the key %s is %s', (key, code, command) => {
    expect(fileKeyCommand({ ...press(key, { ctrl: true }), code })).toBe(command);
  });
});
