import { useLayoutEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { createViewMemory } from './camera/useChartView.ts';
import { DialogueVisualizer, type Props } from './DialogueVisualizer.tsx';

interface ChartProps extends Props {
  /** Counts the documents opened: a new count is a new document, drawn from nothing. */
  documentKey: number;
  /** Where the chart shows (the editor's chart panel); null while the editor is not shown. */
  slot: HTMLElement | null;
}

interface Shown {
  readonly key: number;
  readonly props: Props;
  /** The element the chart draws into, the same for its whole life. */
  readonly host: HTMLElement;
}

interface Retiring extends Shown {
  readonly done: () => void;
}

/**
 * The chart of the document in hand, kept at one place in the tree whatever view shows, so
 * that a chart is never torn down in one go (removing tens of thousands of elements at
 * once freezes the page). Each chart draws into an element of its own, which stands in
 * `slot` while that chart is the one shown. When another document comes, or the editor
 * gives way to another view, the chart is taken out of the page that moment, which costs
 * little, and taken apart out of sight a slice at a time; a new chart builds meanwhile.
 */
export function DialogueChart({ documentKey, slot, ...props }: ChartProps) {
  const [retiring, setRetiring] = useState<readonly Retiring[]>([]);
  // Each showing of the editor draws a chart afresh, as does each document.
  const [showings, setShowings] = useState(0);
  const [wasShown, setWasShown] = useState(false);
  let showing = showings;
  if (wasShown !== (slot !== null)) {
    setWasShown(slot !== null);
    // Counted in this very render, or a chart would start under the old count and be
    // retired as soon as the new one is seen.
    if (slot !== null) setShowings(++showing);
  }
  // The writer's zoom stays with the document from one showing to the next; another
  // document starts fitted.
  const [kept, setKept] = useState(() => ({ documentKey, memory: createViewMemory() }));
  let viewMemory = kept.memory;
  if (kept.documentKey !== documentKey) {
    viewMemory = createViewMemory();
    setKept({ documentKey, memory: viewMemory });
  }
  const key = slot === null ? null : chartKey(documentKey, showing);
  const [live, setLive] = useState<Shown | null>(null);
  if ((live?.key ?? null) !== key) {
    if (live !== null) {
      const retired = live.key;
      const done = () => setRetiring((all) => all.filter((item) => item.key !== retired));
      setRetiring([...retiring, { ...live, done }]);
    }
    setLive(key === null ? null : { key, props, host: newHost() });
  } else if (live !== null && !sameProps(live.props, props)) {
    setLive({ ...live, props });
  }
  const liveHost = live?.host ?? null;
  useLayoutEffect(() => {
    if (slot === null || liveHost === null) return;
    slot.append(liveHost);
    return () => liveHost.remove();
  }, [slot, liveHost]);

  return [
    live !== null &&
      createPortal(
        <DialogueVisualizer {...props} viewMemory={viewMemory} />,
        live.host,
        String(live.key),
      ),
    ...retiring.map(({ key: retiredKey, props: old, host, done }) =>
      createPortal(<DialogueVisualizer {...old} retired={done} />, host, String(retiredKey)),
    ),
  ];
}

/** One key per document and showing, both counting up from 0 (showings stay well below 2^20). */
function chartKey(documentKey: number, showings: number): number {
  return documentKey * 2 ** 20 + showings;
}

function newHost(): HTMLElement {
  const host = document.createElement('div');
  host.className = 'flow-host';
  return host;
}

function sameProps(a: Props, b: Props): boolean {
  return (
    a.tree === b.tree &&
    a.rootId === b.rootId &&
    a.speakerName === b.speakerName &&
    a.onNodeClick === b.onNodeClick &&
    a.currentNodeId === b.currentNodeId &&
    a.headingControls === b.headingControls &&
    a.problemNodeIds === b.problemNodeIds
  );
}
