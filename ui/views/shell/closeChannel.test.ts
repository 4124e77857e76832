import { describe, expect, test } from 'vitest';
import { CLOSE_CANCELLED_MESSAGE, CLOSE_NOW_MESSAGE, hostCloseChannel } from './closeChannel.ts';

describe('hostCloseChannel', () => {
  test("posts the writer's answer on the channel the export notice uses", () => {
    const posted: unknown[] = [];
    const handler = {
      postMessage(this: unknown, message: unknown) {
        expect(this).toBe(handler);
        posted.push(message);
      },
    };
    const channel = hostCloseChannel({ webkit: { messageHandlers: { kvxOpenFolder: handler } } });
    channel?.cancelled();
    channel?.closeNow();
    expect(posted).toEqual([CLOSE_CANCELLED_MESSAGE, CLOSE_NOW_MESSAGE]);
    expect(posted).toEqual(['kvx-close-cancelled', 'kvx-close-now']);
  });

  test('is undefined in a plain browser', () => {
    expect(hostCloseChannel({})).toBeUndefined();
  });
});
