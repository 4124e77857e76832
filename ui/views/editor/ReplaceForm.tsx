import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import type { TextReplace } from '../../document/index.ts';

interface Props {
  /** Replaces the next place (or all); whether anything changed. */
  onReplace: (replace: TextReplace, all: boolean) => boolean;
  onClose: () => void;
}

/**
 * Replace in NPC lines, player texts and notes; names and links are never touched. "Replace
 * Next" changes the next place from the current node on and shows its node.
 */
export function ReplaceForm({ onReplace, onClose }: Props) {
  const baseId = useId();
  const [find, setFind] = useState('');
  const [replacement, setReplacement] = useState('');
  const [caseSensitive, setCaseSensitive] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    field.current?.focus();
  }, []);
  const replace = (all: boolean) => onReplace({ find, replacement, caseSensitive }, all);
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === 'Enter' && event.target instanceof HTMLInputElement) {
      if (event.target.type !== 'text') return;
      event.preventDefault();
      replace(false);
    }
  };
  return (
    <div className="replace-form" role="group" aria-label="Replace text" onKeyDown={onKeyDown}>
      <label htmlFor={`${baseId}-find`}>REPLACE: text in lines, player texts and notes</label>
      <input
        ref={field}
        id={`${baseId}-find`}
        type="text"
        aria-label="Text to replace"
        placeholder="Text to replace"
        autoComplete="off"
        spellCheck={false}
        value={find}
        onChange={(event) => setFind(event.target.value)}
      />
      <input
        type="text"
        aria-label="Replace with"
        placeholder="Replace with"
        autoComplete="off"
        spellCheck={false}
        value={replacement}
        onChange={(event) => setReplacement(event.target.value)}
      />
      <div className="replace-form-controls">
        <label className="replace-form-case">
          <input
            type="checkbox"
            checked={caseSensitive}
            onChange={(event) => setCaseSensitive(event.target.checked)}
          />
          Match case
        </label>
        <button type="button" className="toolbar-button" onClick={() => replace(false)}>
          [ Replace Next ]
        </button>
        <button type="button" className="toolbar-button" onClick={() => replace(true)}>
          [ Replace All ]
        </button>
      </div>
    </div>
  );
}
