import { memo } from 'react';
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
}: Props) {
  const { id } = option;
  return (
    <div className="option-card">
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
    </div>
  );
});
