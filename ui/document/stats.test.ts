import { describe, expect, it } from 'vitest';
import { addResponse, updateNodeField } from './edits.ts';
import { KeyedMap } from './keyedMap.ts';
import type { DialogueFile } from './model.ts';
import { PLACEHOLDER_LINE } from './placeholders.ts';
import { countWords, dialogueStats, quickDialogueStats } from './stats.ts';
import { fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

describe('countWords', () => {
  it.each([
    ['', 0],
    ['...', 0],
    ['Hello there, traveller.', 3],
    ["Don't go - it's well-met ... 42 times", 6],
    ['Grüße, Ñandú!', 2],
  ])('%j has %i words', (text, words) => {
    expect(countWords(text)).toBe(words);
  });
});

describe('dialogueStats', () => {
  it('counts words, reach, responses and endings of a small conversation', () => {
    const file = fakeFile([
      fakeNode('root', {
        line: 'Who goes there?',
        options: [
          fakeOption({ playertext: 'A friend.', linkto: 'a' }),
          fakeOption({ playertext: 'Nobody.', linkto: 'end' }),
        ],
      }),
      fakeNode('a', {
        line: 'Pass.',
        options: [fakeOption({ playertext: 'Thanks!', linkto: 'end' })],
      }),
      fakeNode('end', { line: '...' }),
      fakeNode('lost', {
        line: 'Never heard.',
        options: [fakeOption({ playertext: 'Hm.', linkto: 'ghost' })],
      }),
      fakeNode('ghost', { line: PLACEHOLDER_LINE }),
    ]);
    expect(dialogueStats(file)).toEqual({
      lineWords: 3 + 1 + 0 + 2,
      responseWords: 2 + 1 + 1 + 1,
      nodes: 5,
      reachedNodes: 3,
      responses: 4,
      endings: 1,
      longestPath: 3,
      readingSeconds: Math.round((11 * 60) / 200),
    });
  });

  it.each([
    ['a chain', ['b', 'c', 'd'], 4],
    ['a loop back to the root counts each node once', ['b', 'root'], 2],
  ])('longest path: %s', (_name, chain, expected) => {
    const ids = ['root', ...chain];
    const nodes = ids
      .filter((id, i) => ids.indexOf(id) === i)
      .map((id) => {
        const next = ids[ids.indexOf(id) + 1];
        return fakeNode(id, { options: next === undefined ? [] : [fakeOption({ linkto: next })] });
      });
    expect(dialogueStats(fakeFile(nodes)).longestPath).toBe(expected);
  });

  it('takes the longest of several ways, through shared nodes and past loops', () => {
    const file = fakeFile([
      fakeNode('root', { options: [fakeOption({ linkto: 'short' }), fakeOption({ linkto: 'a' })] }),
      fakeNode('short', { options: [fakeOption({ linkto: 'end' })] }),
      fakeNode('a', { options: [fakeOption({ linkto: 'root' }), fakeOption({ linkto: 'b' })] }),
      fakeNode('b', { options: [fakeOption({ linkto: 'short' })] }),
      fakeNode('end'),
    ]);
    // root, a, b, short, end
    expect(dialogueStats(file).longestPath).toBe(5);
  });

  it('walks a chain of 100,000 nodes without running out of stack', () => {
    const count = 100_000;
    const nodes = Array.from({ length: count }, (_, i) =>
      fakeNode(`n${i}`, { options: i + 1 < count ? [fakeOption({ linkto: `n${i + 1}` })] : [] }),
    );
    const stats = dialogueStats(fakeFile(nodes));
    expect(stats.longestPath).toBe(count);
    expect(stats.endings).toBe(1);
  });

  it('follows an edit', () => {
    const file = fakeFile([fakeNode('root', { line: 'One two.' })]);
    expect(dialogueStats(file).lineWords).toBe(2);
    expect(dialogueStats(updateNodeField(file, 'root', 'line', 'One two three.')).lineWords).toBe(
      3,
    );
  });
});

describe('dialogueStats after edits', () => {
  it('agrees with a count afresh after every edit', () => {
    let file = fakeFile([
      fakeNode('root', { options: [fakeOption({ linkto: 'a', playertext: 'Go.' })] }),
      fakeNode('a', { line: 'Two words.' }),
    ]);
    const afresh = (f: DialogueFile) =>
      dialogueStats({ ...f, tree: KeyedMap.from(f.tree.entries()) });
    const edits = [
      (f: DialogueFile) => updateNodeField(f, 'a', 'line', 'Now three words.'),
      (f: DialogueFile) => addResponse(f, 'a', () => `x${f.tree.size}`),
      (f: DialogueFile) => updateNodeField(f, 'root', 'line', PLACEHOLDER_LINE),
      (f: DialogueFile) => updateNodeField(f, 'root', 'options', []),
      (f: DialogueFile) => updateNodeField(f, 'root', 'line', 'Back again.'),
    ];
    for (const edit of edits) {
      file = edit(file);
      const followed = dialogueStats(file);
      expect(followed).toEqual(afresh(file));
      // The count afresh was the last one: check the edit's way once more.
      dialogueStats(edits[0]!(file));
    }
  });
});

describe('quickDialogueStats', () => {
  it('answers after an edit of texts alone, and leaves a change of links to a count', () => {
    const file = fakeFile([
      fakeNode('root', { line: 'One.', options: [fakeOption({ linkto: 'a' })] }),
      fakeNode('a'),
    ]);
    dialogueStats(file);
    const typed = updateNodeField(file, 'root', 'line', 'One more.');
    expect(quickDialogueStats(typed)).toEqual(
      dialogueStats({ ...typed, tree: KeyedMap.from(typed.tree.entries()) }),
    );
    dialogueStats(typed);
    expect(quickDialogueStats(addResponse(typed, 'a', () => `x${Math.random()}`))).toBeUndefined();
  });
});
