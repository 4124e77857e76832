interface Props {
  history: readonly string[];
  onResetToRoot: () => void;
}

/** Shown when the path ends in a node the document does not hold. */
export function MissingNodeScreen({ history, onResetToRoot }: Props) {
  return (
    <div className="dialogue-editor node-missing">
      <p>Error: Dialogue node not found.</p>
      <p>{`Current Path: ${history.join(' > ')}`}</p>
      <button type="button" className="button secondary" onClick={onResetToRoot}>
        Reset to Root
      </button>
    </div>
  );
}
