import { describe, expect, test } from 'vitest';
import { parseDialogueScript, runSteps, writeDialogueScript } from '../document/index.ts';
import { fakeFile, fakeNode, fakeOption } from '../document/testDocuments.ts';
import { stringTableInSteps, voiceScriptInSteps } from '../strings/index.ts';
import { EXIT_FAILED, EXIT_FOUND, EXIT_OK, type CommandIo } from './command.ts';
import { stringsCommand, translateCommand, voiceCommand } from './stringsCommands.ts';

/** Files in memory, the streams collected. */
function fakeIo(files: Record<string, string>) {
  const out: string[] = [];
  const err: string[] = [];
  const written = new Map<string, string>();
  const io: CommandIo = {
    async readFile(path) {
      const text = files[path] ?? written.get(path);
      if (text === undefined) throw new Error(`cannot read ${path}: No such file or directory`);
      return new TextEncoder().encode(text);
    },
    stdout: (text) => out.push(text),
    stderr: (text) => err.push(text),
    async writeFile(path, content, { overwrite }) {
      if (!overwrite && (path in files || written.has(path))) throw new Error(`${path} exists`);
      written.set(path, content);
    },
  };
  return { io, out: () => out.join(''), err: () => err.join(''), written };
}

const gate = fakeFile([
  fakeNode('root', { line: 'Halt!', options: [fakeOption({ playertext: 'Hi.', linkto: 'b' })] }),
  fakeNode('b', { line: 'Go.' }),
]);
const script = writeDialogueScript(gate);
const frTable =
  '\ufeffid;kind;text;translation\r\nroot;line;Halt!;Halte !\r\nroot#1;response;Hi.;Salut.\r\nb;line;Go.;Va.\r\n';

describe('strings and voice', () => {
  test.each([
    [stringsCommand, runSteps(stringTableInSteps(parseDialogueScript(script)))],
    [voiceCommand, runSteps(voiceScriptInSteps(parseDialogueScript(script)))],
  ])('$name writes the same table as the page to standard output', async (command, expected) => {
    const { io, out, err } = fakeIo({ 'gate.npd': script });
    expect(await command.run(['gate.npd'], io)).toBe(EXIT_OK);
    expect(out()).toBe(expected);
    expect(out().startsWith('\ufeff')).toBe(true);
    expect(err()).toBe('');
  });

  test.each([
    [[], /expects one file/],
    [['a.npd', 'b.npd'], /expects one file/],
    [['--json', 'gate.npd'], /Unknown option '--json'/],
    [['missing.npd'], /cannot read missing.npd/],
    [['bad.npd'], /bad.npd: Invalid or empty NPD file/],
  ])('refuses %j', async (args, message) => {
    const { io, out, err } = fakeIo({ 'gate.npd': script, 'bad.npd': 'nothing here' });
    expect(await stringsCommand.run(args, io)).toBe(EXIT_FAILED);
    expect(err()).toMatch(message);
    expect(out()).toBe('');
  });
});

describe('translate', () => {
  test('writes the translated dialogue to a new file and says nothing when the table is whole', async () => {
    const { io, err, written } = fakeIo({ 'gate.npd': script, 'fr.csv': frTable });
    const args = ['gate.npd', 'fr.csv', '--language', 'fr', '-o', 'gate-fr.npd'];
    expect(await translateCommand.run(args, io)).toBe(EXIT_OK);
    expect(err()).toBe('');
    const out = parseDialogueScript(written.get('gate-fr.npd') as string);
    expect(out.tree.values().map((node) => node.line)).toEqual(['Halte !', 'Va.']);
    expect(out.metadata.get('Language')).toBe('fr');
  });

  test('writes the file and reports what the table lacks with exit status 1', async () => {
    const stale = frTable
      .replace('Halt!;', 'Stop!;')
      .replace('b;line;Go.;Va.\r\n', 'x;line;X;Y\r\n');
    const { io, err, written } = fakeIo({ 'gate.npd': script, 'fr.csv': stale });
    const args = ['gate.npd', 'fr.csv', '--language=fr', '--output', 'out.npd'];
    expect(await translateCommand.run(args, io)).toBe(EXIT_FOUND);
    expect(written.has('out.npd')).toBe(true);
    expect(err()).toBe(
      'Translation "fr" loaded. Rows with ids the dialogue does not have (1): x. ' +
        'Texts with no translation (1): b. ' +
        'Texts changed since the export (translation may be out of date) (1): root.\n',
    );
  });

  test.each([
    [['gate.npd', 'fr.csv', '-o', 'out.npd'], /--language CODE is needed/],
    [['gate.npd', 'fr.csv', '--language', 'fr'], /-o OUT is needed/],
    [['gate.npd', '--language', 'fr', '-o', 'out.npd'], /expects 2 files/],
    [['gate.npd', 'fr.csv', '--language', 'f r', '-o', 'out.npd'], /no language code/],
    [
      ['gate.npd', 'gate.npd', '--language', 'fr', '-o', 'out.npd'],
      /gate.npd: This file is not a string table/,
    ],
    [['gate.npd', 'fr.csv', '--language', 'fr', '-o', 'gate.npd'], /gate.npd exists/],
  ])('refuses %j and writes nothing', async (args, message) => {
    const { io, err, written } = fakeIo({ 'gate.npd': script, 'fr.csv': frTable });
    expect(await translateCommand.run(args, io)).toBe(EXIT_FAILED);
    expect(err()).toMatch(message);
    expect(written.size).toBe(0);
  });
});
