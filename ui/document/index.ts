// Public API of the dialogue document: model, edits, script format, file helpers.
export { KeyedMap, isNumericKey } from './keyedMap.ts';
export {
  DEFAULT_DIALOGUE,
  DEFAULT_INTCHECK,
  DEFAULT_REACTION,
  newDefaultDialogue,
  newNodeId,
  getNode,
  walkNodeIds,
  nodeCount,
} from './model.ts';
export type {
  DialogueFile,
  DialogueNode,
  DialogueOption,
  Metadata,
  NodeMap,
  NodeField,
  OptionField,
} from './model.ts';
export { updateNodeField, updateOptionField, addResponse } from './edits.ts';
export { linkResponse, NEW_RESPONSE_TEXT } from './links.ts';
export { setMetadataValue, updateDetails, dialogueDetails } from './metadata.ts';
export type { DialogueDetails } from './metadata.ts';
export { renameNode, nodeNameProblem, renameInHistory } from './rename.ts';
export {
  nodeSearchIndex,
  matchNodes,
  searchNodes,
  createNodeSearch,
  queryWords,
} from './nodeSearch.ts';
export type { NodeSearchIndex, NodeMatches } from './nodeSearch.ts';
export { reactionTokens } from './reactionTokens.ts';
export {
  parseDialogueScript,
  parseDialogueScriptInSlices,
  writeDialogueScript,
  writeDialogueScriptInSteps,
  INVALID_FILE_MESSAGE,
} from './script.ts';
export type { ReadOptions, SlicedReadOptions } from './script.ts';
export { PLACEHOLDER_LINE } from './placeholders.ts';
export { decodeFileBytes, exportAddress, exportAddressInSteps } from './files.ts';
export { holdTurns, runInSlices, runSteps, whileWanted, WORK_ORDER } from './steps.ts';
export type { SliceOptions, Steps, WorkKind } from './steps.ts';
export { parseIntCheck } from './intcheck.ts';
export {
  findProblems,
  problemNodeIds,
  isPlaceholderNode,
  findProblemsAfresh,
  findProblemsIfQuick,
  findProblemsInSteps,
  PROBLEM_KINDS,
  PROBLEM_KIND_NAMES,
  NEW_LINE_TEXT,
} from './problems.ts';
export type { Problem, ProblemKind } from './problems.ts';
export {
  dialogueStats,
  dialogueStatsInSteps,
  quickDialogueStats,
  countWords,
  READING_WORDS_PER_MINUTE,
} from './stats.ts';
export type { DialogueStats } from './stats.ts';
export { reachedNodeIds } from './reach.ts';
export { removeResponse, deleteNode, moveResponse, pathWithout } from './removal.ts';
export type { NodeDeletion } from './removal.ts';
export { duplicateNode } from './duplicate.ts';
export type { NodeDuplicate } from './duplicate.ts';
export { branchOf, branchScript, readBranch, pasteBranch, NOT_A_SCRIPT_MESSAGE } from './branch.ts';
export type { Branch, BranchPaste } from './branch.ts';
export { replaceAll, replaceNext, countMatches } from './replace.ts';
export type { TextReplace, Replaced } from './replace.ts';
export { freeNodeName } from './nodeNames.ts';
