import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { runSteps } from '../document/steps.ts';
import { fakeFile, fakeNode, fakeOption } from '../document/testDocuments.ts';
import { RecordingNames } from './recordingNames.ts';
import { anyText } from './testArbitraries.ts';
import { voiceRowsInSteps, voiceScriptInSteps } from './voiceScript.ts';

const to = (linkto: string) => fakeOption({ linkto });

describe('voice script', () => {
  test('holds the lines reached from the root once each, depth first, responses in order', () => {
    const file = fakeFile(
      [
        fakeNode('unreached', { options: [to('root')] }),
        fakeNode('c'),
        fakeNode('root', { notes: 'tired', options: [to('a'), to('c'), to('a'), to('missing')] }),
        fakeNode('a', { options: [to('b'), to('root')] }),
        fakeNode('b', { options: [to('c')] }),
      ],
      'root',
      [['NPCName', 'Old Mara']],
    );
    expect(
      runSteps(voiceRowsInSteps(file)).map((row) => [row.file, row.line, row.direction]),
    ).toEqual([
      ['Old_Mara_root', 'Line of root.', 'tired'],
      ['Old_Mara_a', 'Line of a.', ''],
      ['Old_Mara_b', 'Line of b.', ''],
      ['Old_Mara_c', 'Line of c.', ''],
    ]);
  });

  test('counts words also where a script writes none of spaces', () => {
    const file = fakeFile([
      fakeNode('root', { line: 'Well — who goes there, friend?' }),
      fakeNode('x'),
    ]);
    const japanese = fakeFile([fakeNode('root', { line: '今日はいい天気ですね' })]);
    expect(runSteps(voiceRowsInSteps(file))[0]?.words).toBe(5);
    expect(runSteps(voiceRowsInSteps(japanese))[0]?.words).toBeGreaterThan(1);
  });

  test('a chain longer than the call stack is no problem', () => {
    const nodes = Array.from({ length: 50_000 }, (_, i) =>
      fakeNode(`n${i}`, { options: [to(`n${i + 1}`)] }),
    );
    expect(runSteps(voiceRowsInSteps(fakeFile(nodes))).length).toBe(50_000);
  });

  test('the file has the columns in order', () => {
    const text = runSteps(voiceScriptInSteps(fakeFile([fakeNode('root', { line: 'Hi there' })])));
    expect(text).toBe(
      '\ufefffile,speaker,line,direction,words\r\nGuard_root,Guard,Hi there,,2\r\n',
    );
  });
});

describe('recording names', () => {
  test.each([
    [['Old Mara', 'intro'], 'Old_Mara_intro'],
    [['Zoë', 'réveil'], 'Zoe_reveil'],
    [['', ''], 'npc_line'],
    [['???', '###'], 'npc_line'],
    [['-rm', '-rf'], 'rm_rf'],
    [['CON', 'x'], 'CON__x'],
    [['a', 'nul'], 'a_nul_'],
    [['李', 'n1'], 'npc_n1'],
    [['x'.repeat(100), 'y'.repeat(100)], `${'x'.repeat(24)}_${'y'.repeat(48)}`],
  ])('%j becomes %j', ([speaker, id], name) => {
    expect(new RecordingNames().next(speaker as string, id as string)).toBe(name);
  });

  test('are unique without regard to case and safe on every file system', () => {
    fc.assert(
      fc.property(fc.array(fc.tuple(anyText, anyText), { maxLength: 30 }), (pairs) => {
        const names = new RecordingNames();
        const made = pairs.map(([speaker, id]) => names.next(speaker, id));
        expect(new Set(made.map((name) => name.toLowerCase())).size).toBe(made.length);
        for (const name of made) {
          expect(name).toMatch(/^[A-Za-z0-9][A-Za-z0-9_-]*$/);
          expect(name.length).toBeLessThanOrEqual(90);
          expect(name).not.toMatch(/^(con|prn|aux|nul|com[0-9]|lpt[0-9])$/i);
        }
      }),
    );
  });

  test('a name taken already gets a number', () => {
    const names = new RecordingNames();
    expect(['a b', 'a_b', 'A?B', 'a_b-2'].map((id) => names.next('X', id))).toEqual([
      'X_a_b',
      'X_a_b-2',
      'X_A_B-3',
      'X_a_b-2-2',
    ]);
  });
});
