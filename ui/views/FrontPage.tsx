// TEMPORARY placeholder: filled in by its own issue.
import type { ViewId } from './viewIds.ts';
interface Props {
  setView: (view: ViewId) => void;
  onImport: (text: string) => void;
  importError: string | null;
  onNew: () => void;
}

export function FrontPage(_props: Props) {
  return <div>FrontPage</div>;
}
