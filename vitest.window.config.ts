import { defineConfig } from 'vitest/config';

// The real native window under Xvfb (and WebKitWebDriver). Slow, serial.
export default defineConfig({
  test: {
    include: ['tests/window/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
