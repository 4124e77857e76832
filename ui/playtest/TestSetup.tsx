import { useWindowedList } from '../views/shell/useWindowedList.ts';
import { useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { createNodeSearch, nodeSearchIndex, type NodeMap } from '../document/index.ts';
import './testMode.css';
import { canStartFrom, initialSelection } from './testSession.ts';

interface Props {
  tree: NodeMap;
  onStartTest: (nodeId: string) => void;
  onCancel: () => void;
}

/** A first guess at an item's height (padding, the id line, the cut line, the border). */
const ESTIMATED_ITEM_HEIGHT = 62;

/**
 * The choice of a start node for a test run. The selection lives as long as this view.
 * Only the items in and near the list's visible part are made, so a script of any size
 * opens the setup at once; the selected item is always made, for assistive technology.
 */
export function TestSetup({ tree, onStartTest, onCancel }: Props) {
  const [selection, setSelection] = useState(() => initialSelection(tree));
  const listId = useId();
  const listRef = useRef<HTMLDivElement>(null);
  // The list narrows to the nodes whose name or line holds every typed word; each keystroke
  // searches prepared strings, and only the matches in sight are made.
  const index = nodeSearchIndex(tree);
  const search = useMemo(() => createNodeSearch(index), [index]);
  const [query, setQuery] = useState('');
  const matches = useMemo(() => search(query), [search, query]);
  const ids = useMemo(
    () => (matches.length === index.ids.length ? index.ids : matches.map((at) => index.ids[at]!)),
    [index, matches],
  );
  const itemId = (index: number) => `${listId}-${index}`;
  const selectedIndex = selection === null ? -1 : ids.indexOf(selection);
  const list = useWindowedList({
    count: ids.length,
    activeIndex: selectedIndex,
    scrollElement: listRef,
    rowHeight: ESTIMATED_ITEM_HEIGHT,
    rowKey: (index) => ids[index] ?? index,
    overscan: 8,
  });

  const onQueryChange = (next: string) => {
    setQuery(next);
    // A selection the filter keeps stays; else it moves to the best match, or to none.
    const found = search(next);
    const kept = selection !== null && found.some((at) => index.ids[at] === selection);
    if (!kept) setSelection(found[0] === undefined ? null : index.ids[found[0]]!);
    list.scrollToOffset(0);
  };

  // The list is one tab stop; arrows move the selection like in any list box.
  const onListKeyDown = (event: KeyboardEvent<HTMLElement>) => {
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
    list.scrollToIndex(target, { align: 'auto' });
  };

  return (
    <div className="overlay-container">
      <h3>Dialogue Test Setup</h3>
      <p style={{ color: 'var(--text-color-secondary)', marginTop: -8, marginBottom: 16 }}>
        Select a starting node for your test session.
      </p>
      <div className="node-list-filter">
        <input
          type="search"
          role="combobox"
          aria-label="Filter starting nodes"
          aria-controls={listId}
          aria-expanded="true"
          aria-autocomplete="list"
          aria-activedescendant={selectedIndex >= 0 ? itemId(selectedIndex) : undefined}
          autoComplete="off"
          spellCheck={false}
          placeholder="Filter by node name or line"
          value={query}
          onChange={(event) => onQueryChange(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && canStartFrom(selection)) {
              event.preventDefault();
              onStartTest(selection);
            } else if (event.key !== 'Home' && event.key !== 'End') {
              onListKeyDown(event);
            }
          }}
        />
        <p className="node-list-count" role="status">
          {query.trim() === ''
            ? ''
            : `${ids.length.toLocaleString('en')} of ${index.ids.length.toLocaleString('en')} nodes`}
        </p>
      </div>
      <div
        id={listId}
        ref={listRef}
        className="node-list"
        role="listbox"
        aria-label="Starting node"
        tabIndex={0}
        aria-activedescendant={selectedIndex >= 0 ? itemId(selectedIndex) : undefined}
        onKeyDown={onListKeyDown}
      >
        <div role="presentation" style={{ position: 'relative', height: list.getTotalSize() }}>
          {list.getVirtualItems().map(({ index, key, start }) => {
            const id = ids[index]!;
            return (
              <div
                key={key}
                id={itemId(index)}
                ref={list.measureElement}
                data-index={index}
                role="option"
                aria-selected={id === selection}
                aria-setsize={ids.length}
                aria-posinset={index + 1}
                className={id === selection ? 'node-list-item selected' : 'node-list-item'}
                style={{
                  position: 'absolute',
                  top: 0,
                  left: 0,
                  width: '100%',
                  translate: `0 ${start}px`,
                }}
                onClick={() => setSelection(id)}
              >
                <span style={{ fontWeight: 'bold' }}>{id}</span>
                <p>{tree.get(id)?.line}</p>
              </div>
            );
          })}
        </div>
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
