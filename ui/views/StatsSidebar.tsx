// TEMPORARY placeholder: filled in by its own issue.
import type { DialogueFile } from '../document/index.ts';
interface Props {
  file: DialogueFile;
}

export function StatsSidebar(_props: Props) {
  return <div>StatsSidebar</div>;
}
