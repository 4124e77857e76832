// String tables for translators and voice scripts for recording, out of and back into a dialogue.
export {
  STRINGS_FILE_NAME,
  stringRowsInSteps,
  stringTableInSteps,
  stringTablePiecesInSteps,
} from './stringTable.ts';
export type { StringRow } from './stringTable.ts';
export {
  LANGUAGE_KEY,
  NOT_A_TABLE,
  languageCodeProblem,
  reportFindsAnything,
  translateInSteps,
  translationReportText,
} from './translation.ts';
export type { TranslationReport, TranslationResult } from './translation.ts';
export {
  VOICE_FILE_NAME,
  voiceRowsInSteps,
  voiceScriptInSteps,
  voiceScriptPiecesInSteps,
} from './voiceScript.ts';
export type { VoiceRow } from './voiceScript.ts';
