// TEMPORARY placeholder: filled in by its own issue.
import type { ViewId } from './viewIds.ts';
interface Props {
  setView: (view: ViewId) => void;
}

export function ChangelogPage(_props: Props) {
  return <div>ChangelogPage</div>;
}
