import { describe, expect, test } from 'vitest';
import { KeyedMap, type DialogueFile, type DialogueNode } from '../document/index.ts';
import {
  canStartFrom,
  currentNode,
  initialSelection,
  responseCheckCaption,
  responseForKey,
  restart,
  speakerCaption,
  stepBack,
} from './testSession.ts';

function fakeNode(id: string): DialogueNode {
  return { id, line: `line of ${id}`, notes: '', is_wtg: false, options: [] };
}

function treeOf(...ids: string[]) {
  return KeyedMap.from(ids.map((id) => [id, fakeNode(id)] as const));
}

describe('initial selection', () => {
  test.each<[string, string[], string | null]>([
    ['the only node', ['root'], 'root'],
    ['numeric keys walk first, whatever the storing order', ['start', '10', '2', 'end'], '2'],
    ['nothing in an empty tree', [], null],
    ['never the empty key', ['', 'a'], null],
    ['the empty key further down does not matter', ['a', ''], 'a'],
  ])('%s', (_name, ids, expected) => {
    expect(initialSelection(treeOf(...ids))).toBe(expected);
  });
});

test.each<[string | null, boolean]>([
  ['root', true],
  ['0', true],
  ['', false],
  [null, false],
])('a test can start from %j: %s', (selection, expected) => {
  expect(canStartFrom(selection)).toBe(expected);
});

describe('current node of the player', () => {
  const file: DialogueFile = {
    metadata: KeyedMap.empty(),
    tree: treeOf('start', '2'),
    rootId: 'start',
  };

  test('the last element of the path', () => {
    expect(currentNode(file, ['start', '2'])?.id).toBe('2');
  });

  test.each([[['start', 'gone']], [[]]])('none for the path %j', (history) => {
    expect(currentNode(file, history)).toBeNull();
  });

  test('a key that only exists on the prototype chain is no node', () => {
    expect(currentNode(file, ['toString'])).toBeNull();
  });
});

test.each<[string, [string, string][], string]>([
  ['the named speaker', [['NPCName', 'Guard']], 'Guard:'],
  ['an absent name', [['Location', 'Gate']], '???:'],
  ['an empty name', [['NPCName', '']], '???:'],
])('speaker caption for %s', (_name, entries, expected) => {
  expect(speakerCaption(KeyedMap.from(entries))).toBe(expected);
});

describe('the check and reaction after a response', () => {
  test.each<[number | null, string, string]>([
    [6, 'REACTION_ANGRY', 'INT 6 · REACTION_ANGRY'],
    [0, 'REACTION_NEUTRAL', 'INT 0 · REACTION_NEUTRAL'],
    [-3, 'REACTION_SCARED', 'INT -3 · REACTION_SCARED'],
    [null, 'REACTION_NEUTRAL', 'no INT check · REACTION_NEUTRAL'],
    [Number.NaN, 'REACTION_NEUTRAL', 'no INT check · REACTION_NEUTRAL'],
    [4, '', 'INT 4 · no reaction'],
    [4, '  ', 'INT 4 · no reaction'],
  ])('%s and %j read %j', (intcheck, reaction, caption) => {
    expect(responseCheckCaption({ intcheck, reaction })).toBe(caption);
  });
});

describe('digit keys', () => {
  test.each<[string, number, number | null]>([
    ['1', 3, 0],
    ['3', 3, 2],
    ['4', 3, null],
    ['9', 9, 8],
    ['0', 10, null],
    ['a', 3, null],
    ['12', 20, null],
    ['1', 0, null],
  ])('%j with %i responses picks %s', (key, count, index) => {
    expect(responseForKey(key, count)).toBe(index);
  });
});

describe('back and restart', () => {
  test.each<[string[], string[], string[]]>([
    [['a', 'b', 'c'], ['a', 'b'], ['a']],
    [['a', 'a'], ['a'], ['a']],
    [['a'], ['a'], ['a']],
  ])('%j: back %j, restart %j', (path, back, start) => {
    expect(stepBack(path)).toEqual(back);
    expect(restart(path)).toEqual(start);
  });
});
