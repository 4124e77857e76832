import { useId, useState, type KeyboardEvent } from 'react';
import type { NodeMap } from '../document/index.ts';
import './testMode.css';
import { canStartFrom, initialSelection } from './testSession.ts';

interface Props {
  tree: NodeMap;
  onStartTest: (nodeId: string) => void;
  onCancel: () => void;
}

/** The choice of a start node for a test run. The selection lives as long as this view. */
export function TestSetup({ tree, onStartTest, onCancel }: Props) {
  const [selection, setSelection] = useState(() => initialSelection(tree));
  const listId = useId();
  const ids = tree.keys();
  const itemId = (index: number) => `${listId}-${index}`;
  const selectedIndex = selection === null ? -1 : ids.indexOf(selection);

  // The list is one tab stop; arrows move the selection like in any list box.
  const onListKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const last = ids.length - 1;
    const target = {
      ArrowDown: Math.min(selectedIndex + 1, last),
      ArrowUp: Math.max(selectedIndex - 1, 0),
      Home: 0,
      End: last,
    }[event.key];
    const id = target === undefined ? undefined : ids[target];
    if (target === undefined || id === undefined) return;
    event.preventDefault();
    setSelection(id);
    document.getElementById(itemId(target))?.scrollIntoView({ block: 'nearest' });
  };

  return (
    <div className="overlay-container">
      <h3>Dialogue Test Setup</h3>
      <p style={{ color: 'var(--text-color-secondary)', marginTop: -8, marginBottom: 16 }}>
        Select a starting node for your test session.
      </p>
      <div
        className="node-list"
        role="listbox"
        aria-label="Starting node"
        tabIndex={0}
        aria-activedescendant={selectedIndex >= 0 ? itemId(selectedIndex) : undefined}
        onKeyDown={onListKeyDown}
      >
        {tree.entries().map(([id, node], index) => (
          <div
            key={id}
            id={itemId(index)}
            role="option"
            aria-selected={id === selection}
            className={id === selection ? 'node-list-item selected' : 'node-list-item'}
            onClick={() => setSelection(id)}
          >
            <span style={{ fontWeight: 'bold' }}>{id}</span>
            <p>{node.line}</p>
          </div>
        ))}
      </div>
      <div className="overlay-controls">
        <button type="button" className="button secondary" onClick={onCancel}>
          Cancel
        </button>
        <button
          type="button"
          className="button"
          disabled={!canStartFrom(selection)}
          onClick={() => {
            if (canStartFrom(selection)) onStartTest(selection);
          }}
        >
          Start Test
        </button>
      </div>
    </div>
  );
}
