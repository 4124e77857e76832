import {
  DEFAULT_INTCHECK,
  DEFAULT_REACTION,
  newNodeId,
  type DialogueFile,
  type DialogueNode,
  type DialogueOption,
  type NodeField,
  type OptionField,
} from './model.ts';

/**
 * Sets one field of the node `nodeId`. Returns `file` itself when the node is missing
 * or the value is already there; otherwise shares everything but the node and the map.
 */
export function updateNodeField<F extends NodeField>(
  file: DialogueFile,
  nodeId: string,
  field: F,
  value: DialogueNode[F],
): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined || node[field] === value) return file;
  const changed: DialogueNode = { ...node, [field]: value };
  return { ...file, tree: file.tree.set(nodeId, changed) };
}

/** Sets one field of every response with `optionId` among the responses of `nodeId`. */
export function updateOptionField<F extends OptionField>(
  file: DialogueFile,
  nodeId: string,
  optionId: string,
  field: F,
  value: DialogueOption[F],
): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined) return file;
  let touched = false;
  const options = node.options.map((option) => {
    if (option.id !== optionId || option[field] === value) return option;
    touched = true;
    return { ...option, [field]: value };
  });
  return touched ? updateNodeField(file, nodeId, 'options', options) : file;
}

/**
 * Appends a new response to `nodeId` together with its new target node, in one change.
 * Returns `file` itself when the node is missing.
 */
export function addResponse(
  file: DialogueFile,
  nodeId: string,
  makeId: () => string = newNodeId,
): DialogueFile {
  const node = file.tree.get(nodeId);
  if (node === undefined) return file;
  // A new node must never take the key of one that exists: it would replace that node.
  let targetId = makeId();
  while (file.tree.has(targetId)) targetId = makeId();
  const responseId = makeId();
  const target: DialogueNode = { id: targetId, line: '...', notes: '', is_wtg: false, options: [] };
  const response: DialogueOption = {
    id: responseId,
    playertext: 'New player response...',
    linkto: targetId,
    intcheck: DEFAULT_INTCHECK,
    reaction: DEFAULT_REACTION,
    notes: '',
  };
  const source: DialogueNode = { ...node, options: [...node.options, response] };
  return { ...file, tree: file.tree.set(nodeId, source).set(targetId, target) };
}
