import { describe, expect, test } from 'vitest';
import { branchOf, branchScript, NOT_A_SCRIPT_MESSAGE, pasteBranch, readBranch } from './branch.ts';
import { newDefaultDialogue, type DialogueFile } from './model.ts';
import { PLACEHOLDER_LINE } from './placeholders.ts';
import { fakeFile, fakeNode, fakeOption, ruleBreaks } from './testDocuments.ts';

function counter(prefix: string) {
  let n = 0;
  return () => `${prefix}${n++}`;
}

const link = (linkto: string) => fakeOption({ linkto });

// root -> quest, hub; quest -> ask, refuse; ask -> reward, hub; refuse -> hub; reward -> quest.
// hub is shared, so it stays out of the quest's branch; "lost" is reached from nowhere.
const story = fakeFile([
  fakeNode('root', { options: [link('quest'), link('hub')] }),
  fakeNode('quest', { line: 'Will you help?', options: [link('ask'), link('refuse')] }),
  fakeNode('ask', { options: [link('reward'), link('hub')] }),
  fakeNode('refuse', { options: [link('hub')] }),
  fakeNode('reward', { options: [link('quest')] }),
  fakeNode('hub', { options: [link('root')] }),
  fakeNode('lost', { options: [link('ask')] }),
]);

function readOk(text: string) {
  const read = readBranch(text, counter('read'));
  if (!('branch' in read)) throw new Error(read.error);
  return read.branch;
}

describe('branchOf', () => {
  test.each([
    ['quest', ['quest', 'ask', 'refuse', 'reward']],
    ['ask', ['ask', 'reward']],
    ['hub', ['hub']],
    ['root', ['root', 'quest', 'ask', 'refuse', 'reward', 'hub']],
    ['lost', ['lost']],
    ['missing', []],
  ])('of %s: %j', (nodeId, ids) => {
    expect(branchOf(story, nodeId)).toEqual(ids);
  });
});

describe('copy and paste', () => {
  test('into a new dialogue: the branch comes in, links out of it get placeholders', () => {
    const branch = readOk(branchScript(story, 'quest'));
    const pasted = pasteBranch(newDefaultDialogue(), 'root', branch, counter('id'));
    expect(pasted.rootId).toBe('quest');
    expect(pasted.nodes).toBe(4);
    expect(pasted.placeholders).toBe(1);
    const tree = pasted.file.tree;
    expect(tree.keys()).toEqual(['root', 'quest', 'ask', 'refuse', 'reward', 'hub']);
    expect(tree.get('hub')?.line).toBe(PLACEHOLDER_LINE);
    expect(tree.get('quest')?.line).toBe('Will you help?');
    expect(tree.get('root')?.options.map((o) => o.linkto)).toEqual(['quest']);
    expect(ruleBreaks(pasted.file)).toEqual([]);
  });

  test('into the same dialogue: used names get free ones, inner links follow, outer stay', () => {
    const branch = readOk(branchScript(story, 'quest'));
    const pasted = pasteBranch(story, 'hub', branch, counter('id'));
    expect(pasted.placeholders).toBe(0);
    expect(pasted.rootId).toBe('quest copy');
    const tree = pasted.file.tree;
    expect(tree.keys().slice(story.tree.size)).toEqual([
      'quest copy',
      'ask copy',
      'refuse copy',
      'reward copy',
    ]);
    expect(tree.get('ask copy')?.options.map((o) => o.linkto)).toEqual(['reward copy', 'hub']);
    expect(tree.get('reward copy')?.options.map((o) => o.linkto)).toEqual(['quest copy']);
    expect(tree.get('hub')?.options.map((o) => o.linkto)).toEqual(['root', 'quest copy']);
    for (const id of ['root', 'quest', 'ask', 'refuse', 'reward', 'lost']) {
      expect(tree.get(id)).toBe(story.tree.get(id));
    }
    expect(ruleBreaks(pasted.file)).toEqual([]);
  });

  test('a free name is not one the pasted text itself uses', () => {
    const target = fakeFile([fakeNode('root'), fakeNode('a')]);
    const text = branchScript(
      fakeFile([fakeNode('a', { options: [link('a copy')] }), fakeNode('a copy')]),
      'a',
    );
    const pasted = pasteBranch(target, 'root', readOk(text), counter('id'));
    expect(pasted.file.tree.keys()).toEqual(['root', 'a', 'a copy 2', 'a copy']);
    expect(pasted.file.tree.get('a copy 2')?.options[0]?.linkto).toBe('a copy');
    expect(ruleBreaks(pasted.file)).toEqual([]);
  });

  test('pasted response ids never repeat those of the document', () => {
    const target: DialogueFile = fakeFile([
      fakeNode('root', { options: [fakeOption({ id: 'read0', linkto: 'root' })] }),
    ]);
    const branch = readOk(branchScript(story, 'ask'));
    const ids = ['read0', 'read0', 'x1', 'x2', 'x1', 'x3', 'x4'];
    const pasted = pasteBranch(target, 'root', branch, () => ids.shift() as string);
    expect(ruleBreaks(pasted.file)).toEqual([]);
  });

  test('names that need the exact copy come back as they were', () => {
    const odd = fakeFile([
      fakeNode('2', { line: 'say "hi"\nthere', options: [link('10'), link('x')] }),
      fakeNode('10', { options: [link('2')] }),
      fakeNode('x'),
    ]);
    const pasted = pasteBranch(newDefaultDialogue(), 'root', readOk(branchScript(odd, '10')));
    expect(pasted.rootId).toBe('10');
    expect(pasted.placeholders).toBe(1);
    expect(pasted.file.tree.get('2')?.line).toBe(PLACEHOLDER_LINE);
    expect(ruleBreaks(pasted.file)).toEqual([]);
    const whole = pasteBranch(newDefaultDialogue(), 'root', readOk(branchScript(odd, '2')));
    expect(whole.rootId).toBe('2');
    expect(whole.file.tree.get('2')?.line).toBe('say "hi"\nthere');
  });

  test.each(['', 'hello there', 'NPCName "Guard"\n'])('%j is no script', (text) => {
    expect(readBranch(text)).toEqual({ error: NOT_A_SCRIPT_MESSAGE });
  });

  test('a missing node to paste at changes nothing', () => {
    const file = newDefaultDialogue();
    expect(pasteBranch(file, 'nobody', readOk(branchScript(story, 'quest'))).file).toBe(file);
  });
});
