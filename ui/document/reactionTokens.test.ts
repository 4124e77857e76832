import { describe, expect, test } from 'vitest';
import { KeyedMap } from './keyedMap.ts';
import { reactionTokens } from './reactionTokens.ts';
import { fakeNode, fakeOption } from './testDocuments.ts';

const treeOf = (...reactions: string[][]) =>
  KeyedMap.from(
    reactions.map((list, at) => {
      const node = fakeNode(`n${at}`, {
        options: list.map((reaction) => fakeOption({ reaction })),
      });
      return [node.id, node] as const;
    }),
  );

describe('reactionTokens', () => {
  test.each<[string, string[][], string[]]>([
    ['a document without responses offers the default', [[]], ['REACTION_NEUTRAL']],
    [
      'each token once, sorted, from every node',
      [['REACTION_ANGRY', 'REACTION_NEUTRAL'], ['REACTION_ANGRY'], ['REACTION_AFRAID']],
      ['REACTION_AFRAID', 'REACTION_ANGRY', 'REACTION_NEUTRAL'],
    ],
    [
      'blank reactions are no token',
      [['', '  ', 'REACTION_HAPPY']],
      ['REACTION_HAPPY', 'REACTION_NEUTRAL'],
    ],
    ['a typo is a token of its own', [['REACTON_ANGRY']], ['REACTION_NEUTRAL', 'REACTON_ANGRY']],
  ])('%s', (_name, reactions, tokens) => {
    expect(reactionTokens(treeOf(...reactions))).toEqual(tokens);
  });
});
