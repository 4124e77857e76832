import { useState, type ChangeEvent, type FocusEvent } from 'react';
import { parseIntCheck } from '../../document/index.ts';

interface Props {
  value: number | null;
  onChange: (value: number | null) => void;
}

/**
 * The "Int Check" number field. It stores the whole number the text begins with on every
 * keystroke and otherwise shows the stored value, except while the typed text still stands
 * for that value ("2.", "007", or a lone "-" that the browser reports as empty): replacing
 * such text would fight the user mid-number.
 */
export function IntCheckField({ value, onChange }: Props) {
  // A new object per keystroke, so the field is redrawn even when the stored value stays
  // the same ("2" then "2.5" both store 2, and the field must go back to "2").
  const [typed, setTyped] = useState<{ text: string } | null>(null);
  const stored = value === null ? '' : String(value);
  const shown = typed !== null && standsFor(typed.text, value) ? typed.text : stored;

  const handleChange = (event: ChangeEvent<HTMLInputElement>) => {
    const text = event.target.value;
    setTyped({ text });
    onChange(parseIntCheck(text));
  };

  const handleBlur = (event: FocusEvent<HTMLInputElement>) => {
    setTyped(null);
    // Unfinished input such as a lone "-" is invisible to the page (the field reports "");
    // once the user leaves the field it shows empty like the value it stored.
    if (event.target.validity.badInput) event.target.value = '';
  };

  return (
    <input
      type="number"
      placeholder="Int Check"
      value={shown}
      onChange={handleChange}
      onBlur={handleBlur}
    />
  );
}

function standsFor(text: string, value: number | null): boolean {
  if (text === '') return value === null;
  return value !== null && Number(text) === value;
}
