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
    // Pure logic (the .ts modules of document, playtest, ai, recovery, strings, the application state and the script tool; flow's below) never touches React, the DOM tree of the views, or a view module.
    files: [
      'ui/document/**/*.ts',
      'ui/playtest/**/*.ts',
      'ui/ai/**/*.ts',
      'ui/recovery/**/*.ts',
      'ui/views/state/**/*.ts',
      'ui/strings/**/*.ts',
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
  // The chart (ui/flow): its folders import one way, model -> pacing -> camera -> markup and
  // picture -> the components at the top; the two renderers never import each other. The model,
  // the slicing rules, the viewport math and the painter's pure parts are pure modules as above;
  // hooks (use*.ts) and components may use React.
  ...flowFolderRules(),
  {
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
);

/** One entry per folder of ui/flow: what it may not import, pure or not. */
function flowFolderRules() {
  const pure = [
    {
      group: ['react', 'react-dom', 'react-dom/*', 'react/*'],
      message: 'Pure modules stay free of React.',
    },
    { group: ['**/*.tsx', '**/views/**'], message: 'Pure modules never import views.' },
  ];
  const above = (folder, ...folders) =>
    folders.map((other) => ({
      group: [`../${other}/*`, `./${other}/*`],
      message: `${folder} may not import ${other}: imports run model -> pacing -> camera -> markup, picture -> components, and the two renderers never import each other.`,
    }));
  const folders = {
    model: ['pacing', 'camera', 'markup', 'picture'],
    pacing: ['camera', 'markup', 'picture'],
    camera: ['markup', 'picture'],
    markup: ['picture'],
    picture: ['markup'],
  };
  const components = ['**/DialogueChart.tsx', '**/DialogueVisualizer.tsx', '**/flow/index.ts'];
  return Object.entries(folders).flatMap(([folder, later]) => {
    const order = [
      ...above(folder, ...later),
      { group: components, message: 'The components use the folders, not the other way.' },
    ];
    const rule = (patterns) => ({ 'no-restricted-imports': ['error', { patterns }] });
    return [
      {
        files: [`ui/flow/${folder}/**/*.ts`, `ui/flow/${folder}/**/*.tsx`],
        ignores: ['ui/**/*.test.ts'],
        rules: rule(order),
      },
      {
        // Pure: every .ts module but the hooks and the frame scheduler (which waits for frames).
        files: [`ui/flow/${folder}/**/*.ts`],
        ignores: ['ui/**/*.test.ts', 'ui/flow/**/use*.ts', 'ui/flow/pacing/frames.ts'],
        rules: rule([...order, ...pure]),
      },
    ];
  });
}
