// TEMPORARY placeholder: filled in by its own issue.
import type { NodeMap } from '../document/index.ts';
interface Props {
  tree: NodeMap;
  onStartTest: (nodeId: string) => void;
  onCancel: () => void;
}

export function TestSetup(_props: Props) {
  return <div>TestSetup</div>;
}
