// TEMPORARY placeholder: filled in by its own issue.
import type { ViewId } from './viewIds.ts';
interface Props {
  setView: (view: ViewId) => void;
}

export function NewsPage(_props: Props) {
  return <div>NewsPage</div>;
}
