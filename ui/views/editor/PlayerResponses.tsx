import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type RefObject,
} from 'react';
import { flushSync } from 'react-dom';
import { runInSlices, type DialogueOption, type Steps } from '../../document/index.ts';
import { afterNextFrame } from '../../flow/index.ts';
import { LinkIcon, PlusIcon } from '../shell/icons.tsx';
import { OptionCard, type OptionFieldChange } from './OptionCard.tsx';

interface Props {
  /** The node the responses are of: another node's cards are drawn afresh. */
  nodeId?: string;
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
  /** With `onMove`, each card offers its removal and reordering. */
  onRemove?: (optionId: string) => void;
  onMove?: (optionId: string, offset: number) => void;
}

/** The current node's responses; untouched by edits of the node's own fields. */
export const PlayerResponses = memo(function PlayerResponses({
  nodeId = '',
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
  onRemove,
  onMove,
}: Props) {
  // A removed card takes the focus with it: it goes to the card now in its place, else the
  // one before, else "Add Response".
  const cards = useRef<HTMLDivElement>(null);
  const addButton = useRef<HTMLButtonElement>(null);
  const focusAfterRemove = useRef<number | null>(null);
  useLayoutEffect(() => {
    const index = focusAfterRemove.current;
    focusAfterRemove.current = null;
    if (index === null) return;
    const buttons = cards.current?.querySelectorAll<HTMLElement>('.remove-response-button');
    const next = buttons?.[Math.min(index, buttons.length - 1)] ?? addButton.current;
    next?.focus();
  }, [options]);
  // Stable while the responses change, so a keystroke in one card redraws no other.
  const shownOptions = useRef(options);
  useLayoutEffect(() => {
    shownOptions.current = options;
  }, [options]);
  const onRemoveCard = useCallback(
    (optionId: string) => {
      focusAfterRemove.current = shownOptions.current.findIndex((option) => option.id === optionId);
      onRemove?.(optionId);
    },
    [onRemove],
  );
  const withControls = onRemove !== undefined && onMove !== undefined;
  const shown = useCardsShown(options.length, nodeId);
  return (
    <div className="editor-section">
      <h4>Player Responses</h4>
      <div ref={cards}>
        {options.slice(0, shown).map((option, index) => (
          <OptionCard
            key={option.id}
            position={index + 1}
            option={option}
            onFieldChange={onFieldChange}
            onJump={onJump}
            reactionListId={reactionListId}
            onReactionFocus={onReactionFocus}
            {...(withControls && {
              isLast: index === options.length - 1,
              onRemove: onRemoveCard,
              onMove,
            })}
          />
        ))}
      </div>
      <button ref={addButton} type="button" className="button" onClick={onAddResponse}>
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

/**
 * Cards made in the frame that first shows a node, and in each later frame until all are
 * there: even a maximised window shows fewer, and a node with a hundred responses (each card
 * four fields and four buttons) made at once would hold a frame up for tens of milliseconds,
 * and a key typed meanwhile with it. The rest take their turns after the chart being made.
 */
const CARDS_AT_A_TIME = 8;

/** How many of a node's `count` cards are made: all of them, a few frames after the node shows. */
function useCardsShown(count: number, nodeId: string): number {
  const firstMade = count <= CARDS_AT_A_TIME ? Infinity : CARDS_AT_A_TIME;
  const [staged, setStaged] = useState({ nodeId, made: firstMade });
  let made = staged.made;
  if (staged.nodeId !== nodeId) {
    made = firstMade;
    setStaged({ nodeId, made });
  }
  const waiting = made < count;
  useEffect(() => {
    if (!waiting) return;
    let wanted = true;
    const cancel = afterNextFrame(() => {
      void runInSlices(noSteps(), { turn: 'editor' }).then(() => {
        if (!wanted) return;
        // Made in this turn's own task, before the next turn's work.
        flushSync(() =>
          setStaged((now) => {
            const next = now.made + CARDS_AT_A_TIME;
            return { ...now, made: next >= count ? Infinity : next };
          }),
        );
      });
    });
    return () => {
      wanted = false;
      cancel();
    };
  }, [waiting, made, nodeId, count]);
  return Math.min(count, made);
}

/** Work of no steps: waiting for it is waiting for a turn. */
function* noSteps(): Steps<void> {}
