import { describe, expect, test } from 'vitest';
import { duplicateNode } from './duplicate.ts';
import { freeNodeName } from './nodeNames.ts';
import { nodeNameProblem } from './rename.ts';
import { fakeFile, fakeNode, fakeOption, ruleBreaks } from './testDocuments.ts';

function counter(prefix: string) {
  let n = 0;
  return () => `${prefix}${n++}`;
}

const file = fakeFile([
  fakeNode('root', { options: [fakeOption({ id: 'r1', linkto: 'guard' })] }),
  fakeNode('guard', {
    line: 'Halt!',
    notes: 'grumpy',
    is_wtg: true,
    options: [fakeOption({ id: 'g1', linkto: 'root' }), fakeOption({ id: 'g2', linkto: 'guard' })],
  }),
  fakeNode('guard copy'),
]);

describe('duplicateNode', () => {
  test('copies the node under a free name, reached from the node the writer came from', () => {
    const { file: after, copyId } = duplicateNode(file, 'guard', 'root', counter('new'));
    expect(copyId).toBe('guard copy 2');
    const copy = after.tree.get('guard copy 2');
    const original = file.tree.get('guard');
    expect(copy).toMatchObject({
      id: 'guard copy 2',
      line: 'Halt!',
      notes: 'grumpy',
      is_wtg: true,
    });
    expect(copy?.options.map((o) => [o.id, o.linkto])).toEqual([
      ['new0', 'root'],
      ['new1', 'guard'],
    ]);
    expect(copy?.options.map((o) => o.playertext)).toEqual(
      original?.options.map((o) => o.playertext),
    );
    const root = after.tree.get('root');
    expect(root?.options.map((o) => [o.id, o.linkto])).toEqual([
      ['r1', 'guard'],
      ['new2', 'guard copy 2'],
    ]);
    expect(after.tree.get('guard')).toBe(original);
    expect(after.tree.get('guard copy')).toBe(file.tree.get('guard copy'));
    expect(after.tree.keys()).toEqual(['root', 'guard', 'guard copy', 'guard copy 2']);
    expect(ruleBreaks(after)).toEqual([]);
  });

  test('at the root the root itself gets the response', () => {
    const { file: after, copyId } = duplicateNode(file, 'root', 'root', counter('n'));
    expect(copyId).toBe('root copy');
    expect(after.tree.get('root')?.options.at(-1)?.linkto).toBe('root copy');
    expect(after.tree.get('root copy')?.options.map((o) => o.linkto)).toEqual(['guard']);
    expect(ruleBreaks(after)).toEqual([]);
  });

  test('an id that is taken is made again', () => {
    const ids = ['g1', 'r1', 'fresh1', 'g2', 'fresh2', 'fresh3'];
    const { file: after } = duplicateNode(file, 'guard', 'root', () => ids.shift() as string);
    expect(ruleBreaks(after)).toEqual([]);
    expect(after.tree.get('guard copy 2')?.options.map((o) => o.id)).toEqual(['fresh1', 'fresh2']);
  });

  test('a missing node changes nothing', () => {
    expect(duplicateNode(file, 'nobody', 'root').file).toBe(file);
  });
});

describe('freeNodeName', () => {
  test.each([
    ['plain', 'plain copy'],
    ['say "hi"', 'say hi copy'],
    ['two\nlines', 'twolines copy'],
    ['//**', 'node copy'],
    ['\ud800', 'node copy'],
    ['', 'node copy'],
  ])('%j becomes %j, a name the rule accepts', (base, name) => {
    const made = freeNodeName(file, base);
    expect(made).toBe(name);
    expect(nodeNameProblem(file, '', made)).toBeNull();
  });

  test('skips names taken by the document and by the caller', () => {
    expect(freeNodeName(file, 'guard', (name) => name === 'guard copy 2')).toBe('guard copy 3');
  });
});
