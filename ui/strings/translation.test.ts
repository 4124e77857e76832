import fc from 'fast-check';
import Papa from 'papaparse';
import { describe, expect, test } from 'vitest';
import { decodeFileBytes } from '../document/files.ts';
import { setMetadataValue } from '../document/metadata.ts';
import type { DialogueFile } from '../document/model.ts';
import { writeDialogueScript } from '../document/script.ts';
import { runSteps } from '../document/steps.ts';
import { contentOf, fakeFile, fakeNode, fakeOption } from '../document/testDocuments.ts';
import { stringTableInSteps } from './stringTable.ts';
import { anyDocument, anyText } from './testArbitraries.ts';
import {
  languageCodeProblem,
  translateInSteps,
  translationReportText,
  type TranslationResult,
} from './translation.ts';

const table = (file: DialogueFile) => runSteps(stringTableInSteps(file));
const translate = (file: DialogueFile, text: string, language = 'fr') =>
  runSteps(translateInSteps(file, text, language));

function translated(result: TranslationResult) {
  if (!result.ok) throw new Error(result.message);
  return result;
}

/** The table as a spreadsheet program saves it after `edit` changed its cells. */
function savedBySpreadsheet(
  text: string,
  edit: (rows: string[][]) => string[][],
  { delimiter = ',', newline = '\r\n', mark = true } = {},
): Uint8Array {
  const rows = Papa.parse<string[]>(decodeFileBytes(new TextEncoder().encode(text)), {
    newline: '\r\n',
    skipEmptyLines: true,
  }).data;
  const out = Papa.unparse(edit(rows), { delimiter, newline });
  return new TextEncoder().encode(`${mark ? '\ufeff' : ''}${out}${newline}`);
}

const copyTextIntoTranslation = (rows: string[][]) =>
  rows.map((row, i) => (i === 0 ? row : [...row.slice(0, 4), row[3] as string, ...row.slice(5)]));

describe('round trip', () => {
  test('a table whose translations are its texts gives the same document back, "Language" aside', () => {
    fc.assert(
      fc.property(
        anyDocument,
        fc.record({
          delimiter: fc.constantFrom(',', ';'),
          newline: fc.constantFrom('\r\n', '\n'),
          mark: fc.boolean(),
        }),
        (file, saved) => {
          const strings = table(file);
          const bytes = savedBySpreadsheet(strings, copyTextIntoTranslation, saved);
          const result = translated(translate(file, decodeFileBytes(bytes), 'fr'));
          const expected = setMetadataValue(file, 'Language', 'fr');
          expect(contentOf(result.file)).toEqual(contentOf(expected));
          expect(result.file.tree.values()).toEqual(file.tree.values());
          expect(writeDialogueScript(result.file)).toBe(writeDialogueScript(expected));
          expect(table(result.file)).toBe(strings);
          expect(result.report).toEqual({
            unknownIds: [],
            untranslated: [],
            changedTexts: [],
            repeatedIds: [],
          });
        },
      ),
      { numRuns: 300 },
    );
  });

  test('any translations change the texts and nothing else', () => {
    fc.assert(
      fc.property(anyDocument, fc.infiniteStream(anyText), (file, words) => {
        const bytes = savedBySpreadsheet(table(file), (rows) =>
          rows.map((row, i) =>
            i === 0 ? row : [...row.slice(0, 4), words.next().value as string, ...row.slice(5)],
          ),
        );
        const result = translated(translate(file, decodeFileBytes(bytes), 'de'));
        const shape = (doc: DialogueFile) =>
          contentOf(doc).tree.map(({ line: _line, options, ...node }) => ({
            ...node,
            options: options.map(({ playertext: _text, ...option }) => option),
          }));
        expect(shape(result.file)).toEqual(shape(file));
        expect(result.file.rootId).toBe(file.rootId);
        expect(result.file.metadata.entries()).toEqual(
          setMetadataValue(file, 'Language', 'de').metadata.entries(),
        );
      }),
      { numRuns: 200 },
    );
  });
});

const gate = fakeFile(
  [
    fakeNode('root', {
      line: 'Halt!',
      options: [
        fakeOption({ playertext: 'Let me pass.', linkto: 'b' }),
        fakeOption({ playertext: 'Bye.', linkto: 'b' }),
      ],
    }),
    fakeNode('b', { line: 'Then go.' }),
  ],
  'root',
  [
    ['NPCName', 'Guard'],
    ['Language', 'en'],
  ],
);

describe('translation', () => {
  test('a semicolon table with CR LF replaces the texts it translates and sets "Language"', () => {
    const text =
      'id;kind;speaker;text;translation;notes;context;length\r\n' +
      'root;line;Guard;Halt!;Halte !;;;5\r\n' +
      'root#1;response;Player;Let me pass.;"Laissez-moi passer; vite."\r\n' +
      'root#2;response;Player;Bye.;Adieu.;;;4\r\n' +
      'b;line;Guard;Then go.;Alors va.;;;8\r\n';
    const result = translated(translate(gate, text, 'fr'));
    expect(
      result.file.tree
        .values()
        .map((node) => [node.line, ...node.options.map((o) => o.playertext)]),
    ).toEqual([['Halte !', 'Laissez-moi passer; vite.', 'Adieu.'], ['Alors va.']]);
    expect(result.file.metadata.entries()).toEqual([
      ['NPCName', 'Guard'],
      ['Language', 'fr'],
    ]);
  });

  test('a missing row, an unknown id and a changed text are exactly what the report names', () => {
    const text =
      'id,kind,text,translation\r\n' +
      'root,line,Halt! Who goes there?,Halte !\r\n' +
      'root#1,response,Let me pass.,Laissez-moi passer.\r\n' +
      'gone,line,Old line.,Vieille ligne.\r\n' +
      'b,line,Then go.,Alors va.\r\n';
    const result = translated(translate(gate, text));
    expect(result.report).toEqual({
      unknownIds: ['gone'],
      untranslated: ['root#2'],
      changedTexts: ['root'],
      repeatedIds: [],
    });
    // The changed text still takes its translation; the missing one keeps its wording.
    expect(result.file.tree.get('root')?.line).toBe('Halte !');
    expect(result.file.tree.get('root')?.options[1]?.playertext).toBe('Bye.');
    expect(translationReportText('fr', result.report)).toBe(
      'Translation "fr" loaded. Rows with ids the dialogue does not have (1): gone. ' +
        'Texts with no translation (1): root#2. ' +
        'Texts changed since the export (translation may be out of date) (1): root.',
    );
  });

  test.each([
    ['a kind the dialogue has no text of', 'b,response,x,y', { unknownIds: ['b'] }],
    ['a response position past the last', 'root#3,response,x,y', { unknownIds: ['root#3'] }],
    ['a kind that is neither', 'root,note,Halt!,y', { unknownIds: ['root'] }],
    ['a second row for one text', 'b,line,Then go.,A\r\nb,line,Then go.,B', { repeatedIds: ['b'] }],
    ['an empty translation', 'b,line,Then go.,', { untranslated: ['b'] }],
  ])('reports %s', (_, rows, findings) => {
    const others =
      'root,line,Halt!,H\r\nroot#1,response,Let me pass.,L\r\nroot#2,response,Bye.,B\r\n';
    const result = translated(translate(gate, `id,kind,text,translation\r\n${others}${rows}\r\n`));
    const base = { unknownIds: [], untranslated: [], changedTexts: [], repeatedIds: [] };
    const expected = { ...base, ...findings };
    if (!rows.startsWith('b,line')) expected.untranslated = [...expected.untranslated, 'b'];
    expect(result.report).toEqual(expected);
  });

  test('the first row for a text is the one that counts', () => {
    const text = 'id,kind,text,translation\r\nb,line,Then go.,A\r\nb,line,Then go.,B\r\n';
    expect(translated(translate(gate, text)).file.tree.get('b')?.line).toBe('A');
  });

  test.each([
    [
      'a dialogue script',
      writeDialogueScript(gate),
      /needs the columns id, kind, text, translation/,
    ],
    ['a table without translations', 'id,kind,text\r\nroot,line,Halt!\r\n', /needs the columns/],
    ['an empty file', '', /needs the columns/],
    ['a broken quote', 'id,kind,text,translation\r\nroot,line,"Halt!,x\r\n', /row 2 has a quote/],
  ])('refuses %s with a clear message', (_, text, message) => {
    const result = translate(gate, text);
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.message).toMatch(message);
  });

  test('refuses a table saved in a code page other than UTF-8, unless the dialogue has such characters itself', () => {
    // "Adieu, étranger." as Windows-1252 bytes, read as UTF-8.
    const latin1 = new Uint8Array([
      ...new TextEncoder().encode('id,kind,text,translation\r\nb,line,Then go.,Adieu '),
      0xe9,
      0x2e,
    ]);
    const result = translate(gate, decodeFileBytes(latin1));
    expect(result).toEqual({
      ok: false,
      message: expect.stringMatching(/not saved as UTF-8.*"CSV UTF-8"/),
    });
    const odd = fakeFile([fakeNode('b', { line: 'Then go \ufffd' })]);
    const table = 'id,kind,text,translation\r\nb,line,Then go \ufffd,Va \ufffd\r\n';
    expect(translated(translate(odd, table)).file.tree.get('b')?.line).toBe('Va \ufffd');
  });

  test.each([
    ['fr', undefined],
    ['pt-BR', undefined],
    ['zh-Hant', undefined],
    ['', /Enter the language code/],
    ['f', /no language code/],
    ['fr"', /no language code/],
    ['fr fr', /no language code/],
  ])('the language code %j', (code, problem) => {
    if (problem === undefined) expect(languageCodeProblem(code)).toBeUndefined();
    else expect(languageCodeProblem(code)).toMatch(problem);
  });

  test('a bad language code refuses the load', () => {
    expect(translate(gate, table(gate), '')).toEqual({
      ok: false,
      message: 'Enter the language code first, such as "fr".',
    });
  });
});
