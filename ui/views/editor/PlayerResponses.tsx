import { memo, type RefObject } from 'react';
import type { DialogueOption } from '../../document/index.ts';
import { LinkIcon, PlusIcon } from '../shell/icons.tsx';
import { OptionCard, type OptionFieldChange } from './OptionCard.tsx';

interface Props {
  options: readonly DialogueOption[];
  onFieldChange: OptionFieldChange;
  onJump: (nodeId: string) => void;
  onAddResponse: () => void;
  /** Opens the list of existing nodes for a new response; absent, there is no such button. */
  onLinkResponse?: () => void;
  linkOpen?: boolean;
  linkButton?: RefObject<HTMLButtonElement | null>;
  linkListId?: string;
  reactionListId?: string;
  onReactionFocus?: () => void;
}

/** The current node's responses; untouched by edits of the node's own fields. */
export const PlayerResponses = memo(function PlayerResponses({
  options,
  onFieldChange,
  onJump,
  onAddResponse,
  onLinkResponse,
  linkOpen = false,
  linkButton,
  linkListId,
  reactionListId,
  onReactionFocus,
}: Props) {
  return (
    <div className="editor-section">
      <h4>Player Responses</h4>
      <div>
        {options.map((option, index) => (
          <OptionCard
            key={option.id}
            position={index + 1}
            option={option}
            onFieldChange={onFieldChange}
            onJump={onJump}
            reactionListId={reactionListId}
            onReactionFocus={onReactionFocus}
          />
        ))}
      </div>
      <button type="button" className="button" onClick={onAddResponse}>
        <PlusIcon />
        <span>Add Response</span>
      </button>
      {onLinkResponse !== undefined && (
        <button
          ref={linkButton}
          type="button"
          className="button link-response-button"
          aria-expanded={linkOpen}
          aria-controls={linkOpen ? linkListId : undefined}
          onClick={onLinkResponse}
        >
          <LinkIcon />
          <span>Link Response</span>
        </button>
      )}
    </div>
  );
});
