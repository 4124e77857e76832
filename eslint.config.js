import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

export default tseslint.config(
  {
    ignores: [
      'dist/',
      'build/',
      'build-*/',
      'node_modules/',
      'test-results/',
      'playwright-report/',
      '.tools/',
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
  {
    files: ['ui/**/*.tsx'],
    plugins: { 'react-hooks': reactHooks },
    rules: reactHooks.configs.recommended.rules,
  },
  {
    // Pure logic (the .ts modules of document, flow, playtest, ai, recovery, the application state and the script tool) never touches React, the DOM tree of the views, or a view module.
    files: [
      'ui/document/**/*.ts',
      'ui/flow/**/*.ts',
      'ui/playtest/**/*.ts',
      'ui/ai/**/*.ts',
      'ui/recovery/**/*.ts',
      'ui/views/state/**/*.ts',
      'ui/cli/**/*.ts',
    ],
    ignores: ['ui/**/*.test.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['react', 'react-dom', 'react-dom/*', 'react/*'],
              message: 'Pure modules stay free of React.',
            },
            { group: ['**/*.tsx', '**/views/**'], message: 'Pure modules never import views.' },
          ],
        },
      ],
    },
  },
  {
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
);
