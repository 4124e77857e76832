import { useEffect, useRef, type KeyboardEvent } from 'react';
import type { NodeMap } from '../document/index.ts';
import { NodePicker } from './NodePicker.tsx';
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
}

/**
 * The find box: a search over every node's id and line, over the editor. A pick makes that
 * node the current one. Closing gives the focus back to where it was when the box opened.
 */
export function FindNodeDialog({ tree, onPick, onClose }: Props) {
  const dialog = useRef<HTMLDivElement>(null);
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

  // Tab stays inside the box while it is open.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Tab' || dialog.current === null) return;
    const stops = [...dialog.current.querySelectorAll<HTMLElement>('input, button')];
    const first = stops[0];
    const last = stops[stops.length - 1];
    if (first === undefined || last === undefined) return;
    if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    }
  };

  return (
    <div
      className="find-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={dialog}
        className="find-dialog"
        role="dialog"
        aria-modal="true"
        aria-label="Find Node"
        onKeyDown={onKeyDown}
      >
        <NodePicker
          tree={tree}
          label="Find node"
          prompt="FIND: a node by its id or words of its line"
          onPick={onPick}
          onClose={onClose}
        />
      </div>
    </div>
  );
}
