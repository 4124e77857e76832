import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { reactionTokens, type NodeMap } from '../../document/index.ts';

/**
 * The reactions the document already uses, for the reaction fields' list. Gathered when a
 * reaction field takes the focus rather than on every keystroke: a large script has many.
 */
export function useReactionTokens(tree: NodeMap) {
  const listId = useId();
  const latestTree = useRef(tree);
  useEffect(() => {
    latestTree.current = tree;
  });
  const [tokens, setTokens] = useState<readonly string[]>([]);
  const refresh = useCallback(() => setTokens(reactionTokens(latestTree.current)), []);
  return { listId, tokens, refresh };
}
