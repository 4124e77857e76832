// Public API of the recoverable copy of the dialogue in hand.
export {
  LOST_RECORD,
  RECOVERY_KEY,
  readRecoveryRecord,
  storageRecoveryStore,
  writeRecoveryRecord,
} from './recoveryCopy.ts';
export type { DialogueInHand, RecordOptions, Recovery, RecoveryStore } from './recoveryCopy.ts';
