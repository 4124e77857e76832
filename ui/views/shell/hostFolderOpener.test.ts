import { describe, expect, test } from 'vitest';
import { hostFolderOpener } from './hostFolderOpener.ts';

describe('hostFolderOpener', () => {
  test('posts only the id on the host channel, with the handler as `this`', () => {
    const posted: unknown[] = [];
    const handler = {
      postMessage(this: unknown, message: unknown) {
        expect(this).toBe(handler);
        posted.push(message);
      },
    };
    const open = hostFolderOpener({ webkit: { messageHandlers: { kvxOpenFolder: handler } } });
    open?.(7);
    expect(posted).toEqual([7]);
  });

  test.each([
    ['a plain browser', {}],
    ['a host without message handlers', { webkit: {} }],
    ['another channel only', { webkit: { messageHandlers: { other: { postMessage() {} } } } }],
    ['a channel that cannot post', { webkit: { messageHandlers: { kvxOpenFolder: {} } } }],
  ])('is undefined in %s', (_name, scope) => {
    expect(hostFolderOpener(scope)).toBeUndefined();
  });
});
