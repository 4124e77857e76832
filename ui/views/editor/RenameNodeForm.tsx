import { useEffect, useId, useRef, useState } from 'react';

interface Props {
  nodeId: string;
  /** Why a name cannot be taken, or null. */
  problemWith: (name: string) => string | null;
  onRename: (name: string) => void;
  onCancel: () => void;
}

/**
 * A field for a node's new name: Enter or "Save" renames, Escape or "Cancel" leaves the name.
 * A refused name keeps the field open with the reason under it.
 */
export function RenameNodeForm({ nodeId, problemWith, onRename, onCancel }: Props) {
  const [name, setName] = useState(nodeId);
  const [problem, setProblem] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const fieldId = useId();
  const problemId = useId();

  useEffect(() => {
    field.current?.select();
  }, []);

  const save = () => {
    // White space at either end is never meant; inside a name it is kept.
    const wanted = name.trim();
    const refused = problemWith(wanted);
    if (refused !== null) {
      setProblem(refused);
      field.current?.focus();
      return;
    }
    if (wanted === nodeId) onCancel();
    else onRename(wanted);
  };

  return (
    <form
      className="rename-form"
      onSubmit={(event) => {
        event.preventDefault();
        save();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        onCancel();
      }}
    >
      <label htmlFor={fieldId}>New node name</label>
      <div className="rename-row">
        <input
          ref={field}
          id={fieldId}
          type="text"
          autoComplete="off"
          spellCheck={false}
          value={name}
          aria-invalid={problem !== null}
          aria-describedby={problem !== null ? problemId : undefined}
          onChange={(event) => {
            setName(event.target.value);
            setProblem(null);
          }}
        />
        <button type="submit" className="button">
          Save
        </button>
        <button type="button" className="button secondary" onClick={onCancel}>
          Cancel
        </button>
      </div>
      {problem !== null && (
        <p id={problemId} className="rename-problem" role="alert">
          {problem}
        </p>
      )}
    </form>
  );
}
