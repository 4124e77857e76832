import { Fragment, useId, useRef, type Dispatch, type SetStateAction } from 'react';
import type { DialogueFile } from '../document/index.ts';
import './testMode.css';
import {
  currentNode,
  responseCaption,
  responseCheckCaption,
  restart,
  speakerCaption,
  stepBack,
} from './testSession.ts';
import { usePlayerKeys } from './usePlayerKeys.tsx';

interface Props {
  file: DialogueFile;
  history: readonly string[];
  setHistory: Dispatch<SetStateAction<readonly string[]>>;
  onExit: () => void;
}

/** Plays the conversation from the last node of the path; every response can be chosen. */
export function PlayerView({ file, history, setHistory, onExit }: Props) {
  const node = currentNode(file, history);
  const view = useRef<HTMLDivElement>(null);
  const checkId = useId();
  const options = node?.options ?? [];
  // Appended to the latest path, not the one this view was drawn from.
  const choose = (index: number) => {
    const option = options[index];
    if (option !== undefined) setHistory((path) => [...path, option.linkto]);
  };
  usePlayerKeys(view, history, options.length, choose);

  if (node === null) {
    return (
      <div className="overlay-container" style={{ color: 'var(--error-color)' }}>
        <h3>Error</h3>
        <p>Current dialogue node not found.</p>
        <p>This could mean the dialogue path has ended or a link is broken.</p>
        <div className="overlay-controls">
          <button type="button" className="button secondary" onClick={onExit}>
            Exit Test
          </button>
        </div>
      </div>
    );
  }

  return (
    <div className="overlay-container" ref={view}>
      <div className="player-view-content">
        <div className="player-view-npc-line">
          <p className="speaker">{speakerCaption(file.metadata)}</p>
          <p className="line">{node.line}</p>
        </div>
        <div className="player-view-options">
          {node.options.length === 0 ? (
            <p
              style={{
                color: 'var(--text-color-secondary)',
                fontStyle: 'italic',
                textAlign: 'center',
              }}
            >
              -- End of Conversation --
            </p>
          ) : (
            node.options.map((option, index) => (
              // Keyed by place, so keyboard focus stays on the row through a step.
              <Fragment key={index}>
                <button
                  type="button"
                  className="player-option-button"
                  // Drawn after the text by the style sheet, so the response's name is its text;
                  // screen readers hear the check as the button's description.
                  data-check={responseCheckCaption(option)}
                  aria-describedby={`${checkId}-${index}`}
                  onClick={() => choose(index)}
                >
                  {responseCaption(index, option.playertext)}
                </button>
                <span id={`${checkId}-${index}`} hidden>
                  {responseCheckCaption(option)}
                </span>
              </Fragment>
            ))
          )}
        </div>
      </div>
      <div className="overlay-controls">
        <button type="button" className="button secondary" onClick={onExit}>
          Exit Test Mode
        </button>
        <div className="player-step-controls">
          <button
            type="button"
            className="toolbar-button"
            disabled={history.length <= 1}
            onClick={() => setHistory(stepBack)}
          >
            [ Back ]
          </button>
          <button
            type="button"
            className="toolbar-button"
            disabled={history.length <= 1}
            onClick={() => setHistory(restart)}
          >
            [ Restart ]
          </button>
        </div>
      </div>
    </div>
  );
}
