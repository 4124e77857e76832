import { memo } from 'react';
import type { DialogueOption } from '../document/index.ts';
import { PlusIcon } from './icons.tsx';
import { OptionCard, type OptionFieldChange } from './OptionCard.tsx';

interface Props {
  options: readonly DialogueOption[];
  onFieldChange: OptionFieldChange;
  onJump: (nodeId: string) => void;
  onAddResponse: () => void;
}

/** The current node's responses; untouched by edits of the node's own fields. */
export const PlayerResponses = memo(function PlayerResponses({
  options,
  onFieldChange,
  onJump,
  onAddResponse,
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
          />
        ))}
      </div>
      <button type="button" className="button" onClick={onAddResponse}>
        <PlusIcon />
        <span>Add Response</span>
      </button>
    </div>
  );
});
