import { useEffect, useId, useRef, useState } from 'react';
import type { DialogueDetails } from '../../document/index.ts';

interface Props {
  details: DialogueDetails;
  onSave: (details: DialogueDetails) => void;
  onCancel: () => void;
}

/**
 * The speaker and the place of the conversation: "Save" (or Enter) sets both, Escape leaves them.
 * A field the writer has not typed in shows the document's value, also after an undo or redo
 * made while the form is open; a typed one keeps what was typed.
 */
export function DetailsForm({ details, onSave, onCancel }: Props) {
  const [typed, setTyped] = useState<Partial<DialogueDetails>>({});
  const npcName = typed.npcName ?? details.npcName;
  const location = typed.location ?? details.location;
  const setNpcName = (value: string) => setTyped((now) => ({ ...now, npcName: value }));
  const setLocation = (value: string) => setTyped((now) => ({ ...now, location: value }));
  const firstField = useRef<HTMLInputElement>(null);
  const nameId = useId();
  const locationId = useId();

  useEffect(() => {
    firstField.current?.focus();
  }, []);

  return (
    <form
      className="details-form"
      aria-label="Dialogue details"
      onSubmit={(event) => {
        event.preventDefault();
        onSave({ npcName, location });
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        onCancel();
      }}
    >
      <label htmlFor={nameId}>NPC Name</label>
      <input
        ref={firstField}
        id={nameId}
        type="text"
        autoComplete="off"
        value={npcName}
        onChange={(event) => setNpcName(event.target.value)}
      />
      <label htmlFor={locationId}>Location</label>
      <input
        id={locationId}
        type="text"
        autoComplete="off"
        value={location}
        onChange={(event) => setLocation(event.target.value)}
      />
      <div className="details-controls">
        <button type="button" className="button secondary" onClick={onCancel}>
          Cancel
        </button>
        <button type="submit" className="button">
          Save
        </button>
      </div>
    </form>
  );
}
