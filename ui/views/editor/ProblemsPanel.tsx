import { useWindowedList, windowedRowProps } from '../shell/useWindowedList.ts';
import { useId, useRef, useState, type KeyboardEvent } from 'react';
import { PROBLEM_KIND_NAMES, type Problem } from '../../document/index.ts';
import './problems.css';

interface Props {
  /** The document's problems; undefined while a large one is still being checked. */
  problems: readonly Problem[] | undefined;
  /** Makes a node current, as a click on its box in the chart does. */
  onGoToNode: (nodeId: string) => void;
  /** Whether the list is open (the chart marks the problems' nodes meanwhile). */
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** Every row has this height; the style sheet keeps the message to two cut lines. */
const ROW_HEIGHT = 60;
const PAGE = 4;
const NOT_YET: readonly Problem[] = [];

/**
 * "PROBLEMS: " and their count, which opens the list of them. The list is one tab stop (a list
 * box): arrows move, Enter or a click goes to the problem's node, and the list stays open and
 * focused, so one problem after another can be visited and mended. Only the rows in sight are
 * made, so thousands of problems stay quick.
 */
export function ProblemsPanel({ problems: checked, onGoToNode, open, onOpenChange }: Props) {
  const problems = checked ?? NOT_YET;
  const count = problems.length;
  const listId = useId();
  return (
    <div className="problems">
      <button
        type="button"
        className="problems-toggle"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        onClick={() => onOpenChange(!open)}
      >
        <span className="problems-label">PROBLEMS: </span>
        <span className={count === 0 ? 'problems-count none' : 'problems-count some'}>
          {checked === undefined ? '…' : count.toLocaleString('en')}
        </span>
      </button>
      {open && <ProblemList id={listId} problems={problems} onGoToNode={onGoToNode} />}
    </div>
  );
}

interface ListProps {
  id: string;
  problems: readonly Problem[];
  onGoToNode: (nodeId: string) => void;
}

function ProblemList({ id, problems, onGoToNode }: ListProps) {
  const [active, setActive] = useState(0);
  // A mended problem leaves the list; the mark stays at its place, or the last row.
  const activeIndex = Math.min(active, problems.length - 1);
  const listRef = useRef<HTMLDivElement>(null);
  const rowId = (position: number) => `${id}-row-${position}`;
  // The active row is always made, as the list names it for assistive technology.
  const list = useWindowedList({
    count: problems.length,
    activeIndex,
    scrollElement: listRef,
    rowHeight: ROW_HEIGHT,
    overscan: 6,
  });

  if (problems.length === 0) {
    return (
      <p id={id} className="problems-empty">
        Nothing left unfinished.
      </p>
    );
  }

  const moveTo = (position: number) => {
    const next = Math.max(0, Math.min(problems.length - 1, position));
    setActive(next);
    list.scrollToIndex(next, { align: 'auto' });
  };
  const goTo = (position: number) => {
    const problem = problems[position];
    if (problem !== undefined) onGoToNode(problem.nodeId);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const moves: Record<string, number> = {
      ArrowDown: activeIndex + 1,
      ArrowUp: activeIndex - 1,
      PageDown: activeIndex + PAGE,
      PageUp: activeIndex - PAGE,
      Home: 0,
      End: problems.length - 1,
    };
    const target = moves[event.key];
    if (target !== undefined) {
      event.preventDefault();
      moveTo(target);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      goTo(activeIndex);
    }
  };

  return (
    <div
      ref={listRef}
      id={id}
      className="problems-list"
      role="listbox"
      aria-label="Problems"
      aria-activedescendant={rowId(activeIndex)}
      tabIndex={0}
      onKeyDown={onKeyDown}
    >
      <div role="presentation" style={{ position: 'relative', height: list.getTotalSize() }}>
        {list.getVirtualItems().map(({ index: position, start }) => {
          const problem = problems[position] as Problem;
          const selected = position === activeIndex;
          return (
            <div
              key={position}
              {...windowedRowProps(
                rowId(position),
                position,
                problems.length,
                selected,
                ROW_HEIGHT,
                start,
              )}
              className={selected ? 'problems-row active' : 'problems-row'}
              onClick={() => {
                setActive(position);
                goTo(position);
              }}
            >
              <span className="problems-where">
                <span className="problems-node">{problem.nodeId}</span>
                {' · '}
                <span className="problems-kind">{PROBLEM_KIND_NAMES[problem.kind]}</span>
              </span>
              <span className="problems-message">{problem.message}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
