import { defineConfig } from 'vitest/config';

// Pure logic only: document, flow layout, AI client and prompt, test-mode logic.
export default defineConfig({
  test: {
    include: ['ui/**/*.test.ts'],
    environment: 'node',
  },
});
