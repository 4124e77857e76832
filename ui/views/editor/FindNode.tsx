import { useEffect, useRef, useState } from 'react';
import type { NodeMap, TextReplace } from '../../document/index.ts';
import { NodePicker } from './NodePicker.tsx';
import { ReplaceForm } from './ReplaceForm.tsx';
import './findNode.css';

interface FindButtonProps {
  onOpen: () => void;
}

/** The find box's button in the chart's heading row. */
export function FindButton({ onOpen }: FindButtonProps) {
  return (
    <button
      type="button"
      className="toolbar-button find-button"
      title="Find a node (Ctrl+K)"
      aria-keyshortcuts="Control+K"
      onClick={onOpen}
    >
      [ FIND ]
    </button>
  );
}

interface Props {
  tree: NodeMap;
  onPick: (nodeId: string) => void;
  onClose: () => void;
  /** With it the box offers "Replace"; `replacing` opens that part at once (Ctrl+H). */
  onReplace?: (replace: TextReplace, all: boolean) => boolean;
  replacing?: boolean;
}

/**
 * The find box: a search over every node's id and line, at the top of the editor panel. A pick
 * makes that node the current one. Closing gives the focus back to where it was when the box
 * opened. It stands beside the chart, not over it: in a window that paints without
 * compositing, every keystroke in a box over the chart would paint the chart under it again.
 */
export function FindNodeDialog({ tree, onPick, onClose, onReplace, replacing = false }: Props) {
  const [replaceOpen, setReplaceOpen] = useState(replacing);
  if (replacing && !replaceOpen) setReplaceOpen(true);
  const openedFrom = useRef<Element | null>(null);
  if (openedFrom.current === null) openedFrom.current = document.activeElement;

  useEffect(() => {
    const before = openedFrom.current;
    return () => {
      if (before instanceof HTMLElement && before.isConnected && before !== document.body) {
        before.focus();
      } else {
        document.querySelector<HTMLElement>('.app-main #line')?.focus();
      }
    };
  }, []);

  return (
    <div className="find-dialog" role="dialog" aria-label="Find Node">
      <NodePicker
        tree={tree}
        label="Find node"
        prompt="FIND: a node by its id or words of its line"
        onPick={onPick}
        onClose={onClose}
      />
      {onReplace !== undefined && (
        <>
          <button
            type="button"
            className="toolbar-button replace-toggle"
            aria-expanded={replaceOpen}
            aria-keyshortcuts="Control+H"
            aria-label="Replace"
            onClick={() => setReplaceOpen((open) => !open)}
          >
            [ Replace ]
          </button>
          {replaceOpen && <ReplaceForm onReplace={onReplace} onClose={onClose} />}
        </>
      )}
    </div>
  );
}
