import { useWindowedList, windowedRowProps } from '../shell/useWindowedList.ts';
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { createNodeSearch, nodeSearchIndex, type NodeMap } from '../../document/index.ts';
import './nodePicker.css';

interface Props {
  tree: NodeMap;
  /** Names the search field and the list for screen readers. */
  label: string;
  /** The visible prompt above the field. */
  prompt: string;
  onPick: (nodeId: string) => void;
  onClose: () => void;
}

/** Every option has this height; the style sheet keeps each to two cut lines. */
const OPTION_HEIGHT = 48;
const PAGE = 8;

/** A line as one short row: breaks and runs of white space as one space. */
function linePreview(line: string): string {
  return line.slice(0, 200).replace(/\s+/g, ' ');
}

/**
 * A search field over a list of the document's nodes that narrows as one types, by id and by
 * line (a combobox with its list box). Arrows move through the matches, Enter picks one,
 * Escape closes. The index is built once per document and only the rows in sight are made,
 * so a keystroke stays quick at tens of thousands of nodes.
 */
export function NodePicker({ tree, label, prompt, onPick, onClose }: Props) {
  const index = nodeSearchIndex(tree);
  const search = useMemo(() => createNodeSearch(index), [index]);
  const [query, setQuery] = useState('');
  const matches = useMemo(() => search(query), [search, query]);
  const [active, setActive] = useState(0);
  const activeIndex = Math.min(active, matches.length - 1);
  const baseId = useId();
  const listId = `${baseId}-list`;
  const optionId = (position: number) => `${baseId}-option-${position}`;
  const field = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  // The active option is always made, as the field names it for assistive technology.
  const list = useWindowedList({
    count: matches.length,
    activeIndex,
    scrollElement: listRef,
    rowHeight: OPTION_HEIGHT,
    overscan: 6,
  });

  useEffect(() => {
    field.current?.focus();
  }, []);

  const moveTo = (position: number) => {
    if (matches.length === 0) return;
    const next = Math.max(0, Math.min(matches.length - 1, position));
    setActive(next);
    list.scrollToIndex(next, { align: 'auto' });
  };

  const pick = (position: number) => {
    const place = matches[position];
    if (place !== undefined) onPick(index.ids[place] as string);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const moves: Record<string, number> = {
      ArrowDown: activeIndex + 1,
      ArrowUp: activeIndex - 1,
      PageDown: activeIndex + PAGE,
      PageUp: activeIndex - PAGE,
    };
    const target = moves[event.key];
    if (target !== undefined) {
      event.preventDefault();
      moveTo(target);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      pick(activeIndex);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    }
  };

  const total = index.ids.length;
  return (
    <div className="node-picker">
      <label className="node-picker-prompt" htmlFor={`${baseId}-field`}>
        {prompt}
      </label>
      <input
        ref={field}
        id={`${baseId}-field`}
        className="node-picker-field"
        type="text"
        role="combobox"
        aria-label={label}
        aria-expanded="true"
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={activeIndex >= 0 ? optionId(activeIndex) : undefined}
        autoComplete="off"
        spellCheck={false}
        placeholder="Type an id or words of a line"
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setActive(0);
          list.scrollToOffset(0);
        }}
        onKeyDown={onKeyDown}
      />
      <p className="node-picker-count" role="status">
        {matches.length === total
          ? `${total.toLocaleString('en')} nodes`
          : `${matches.length.toLocaleString('en')} of ${total.toLocaleString('en')} nodes`}
      </p>
      <div
        ref={listRef}
        id={listId}
        className="node-picker-list"
        role="listbox"
        aria-label={label}
        // Reachable by the pointer only: the field holds the keyboard.
        tabIndex={-1}
      >
        <div role="presentation" style={{ position: 'relative', height: list.getTotalSize() }}>
          {list.getVirtualItems().map(({ index: position, start }) => {
            const place = matches[position] as number;
            const selected = position === activeIndex;
            return (
              <div
                key={place}
                {...windowedRowProps(
                  optionId(position),
                  position,
                  matches.length,
                  selected,
                  OPTION_HEIGHT,
                  start,
                )}
                className={selected ? 'node-picker-option active' : 'node-picker-option'}
                // The field keeps the focus, so typing goes on after a click elsewhere.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => pick(position)}
              >
                <span className="node-picker-id">{index.ids[place]}</span>
                <span className="node-picker-line">{linePreview(index.lines[place] ?? '')}</span>
              </div>
            );
          })}
        </div>
      </div>
      {matches.length === 0 && <p className="node-picker-empty">No node matches.</p>}
      <div className="node-picker-controls">
        <button type="button" className="toolbar-button" onClick={onClose}>
          [ Cancel ]
        </button>
      </div>
    </div>
  );
}
