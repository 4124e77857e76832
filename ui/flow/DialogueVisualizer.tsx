// TEMPORARY placeholder: filled in by its own issue.
import type { NodeMap } from '../document/index.ts';
interface Props {
  tree: NodeMap;
  rootId: string;
  speakerName: string | undefined;
  onNodeClick: (nodeId: string) => void;
  currentNodeId: string;
}

export function DialogueVisualizer(_props: Props) {
  return <div>DialogueVisualizer</div>;
}
