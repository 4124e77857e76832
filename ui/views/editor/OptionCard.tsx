import { memo, useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import type { DialogueOption, OptionField } from '../../document/index.ts';
import { IntCheckField } from './IntCheckField.tsx';

export type OptionFieldChange = <F extends OptionField>(
  optionId: string,
  field: F,
  value: DialogueOption[F],
) => void;

interface Props {
  /** Position in the node's list, counted from 1. */
  position: number;
  option: DialogueOption;
  onFieldChange: OptionFieldChange;
  onJump: (nodeId: string) => void;
  /** The list of known reactions the reaction field offers, and what fills it on focus. */
  reactionListId?: string;
  onReactionFocus?: () => void;
  /** Whether it is the last of the node's responses (it cannot move down). */
  isLast?: boolean;
  /** Removes a response; with `onMove`, the card offers its removal and reordering. */
  onRemove?: (optionId: string) => void;
  /** Moves a response by `offset` places among its siblings (-1: up). */
  onMove?: (optionId: string, offset: number) => void;
}

/**
 * One player response. Memoised: with stable handlers a keystroke redraws only the card
 * whose response changed.
 */
export const OptionCard = memo(function OptionCard({
  position,
  option,
  onFieldChange,
  onJump,
  reactionListId,
  onReactionFocus,
  isLast = false,
  onRemove,
  onMove,
}: Props) {
  const { id } = option;
  // Reordering moves the card in the page, which takes the focus from it: give it back.
  const focusAfterMove = useRef<HTMLElement | null>(null);
  useLayoutEffect(() => {
    const element = focusAfterMove.current;
    focusAfterMove.current = null;
    if (element !== null && element.isConnected && document.activeElement !== element) {
      element.focus();
    }
  }, [position]);
  const move = (offset: number) => {
    if (onMove === undefined || (offset < 0 && position === 1) || (offset > 0 && isLast)) return;
    focusAfterMove.current = document.activeElement as HTMLElement | null;
    onMove(id, offset);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    event.preventDefault();
    move(event.key === 'ArrowUp' ? -1 : 1);
  };
  return (
    <div className="option-card" onKeyDown={onMove === undefined ? undefined : onKeyDown}>
      <div className="option-card-header">
        <span>{`${position}.`}</span>
        <input
          type="text"
          placeholder="Player Text"
          value={option.playertext}
          onChange={(event) => onFieldChange(id, 'playertext', event.target.value)}
        />
        <button
          type="button"
          className="button secondary jump-button"
          onClick={() => onJump(option.linkto)}
        >
          {`JUMP TO: ${option.linkto}`}
        </button>
      </div>
      <div className="option-grid">
        <IntCheckField
          value={option.intcheck}
          onChange={(value) => onFieldChange(id, 'intcheck', value)}
        />
        <input
          type="text"
          placeholder="Reaction"
          list={reactionListId}
          onFocus={onReactionFocus}
          value={option.reaction}
          onChange={(event) => onFieldChange(id, 'reaction', event.target.value)}
        />
      </div>
      <div className="option-notes">
        <input
          type="text"
          placeholder="Option Notes"
          value={option.notes}
          onChange={(event) => onFieldChange(id, 'notes', event.target.value)}
        />
      </div>
      {onRemove !== undefined && onMove !== undefined && (
        <div className="option-card-actions">
          <button
            type="button"
            className="toolbar-button remove-response-button"
            aria-label={`Remove Response ${position}`}
            onClick={() => onRemove(id)}
          >
            [ Remove ]
          </button>
          <button
            type="button"
            className="toolbar-button"
            aria-label={`Move Response ${position} Up`}
            aria-keyshortcuts="Alt+ArrowUp"
            aria-disabled={position === 1}
            onClick={() => move(-1)}
          >
            [ Up ]
          </button>
          <button
            type="button"
            className="toolbar-button"
            aria-label={`Move Response ${position} Down`}
            aria-keyshortcuts="Alt+ArrowDown"
            aria-disabled={isLast}
            onClick={() => move(1)}
          >
            [ Down ]
          </button>
        </div>
      )}
    </div>
  );
});
