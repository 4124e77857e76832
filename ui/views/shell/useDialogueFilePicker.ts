import { useCallback, useRef, type ChangeEvent } from 'react';
import { readDialogueText } from './readDialogueText.ts';

/**
 * The text of a picked script, still being read. Handed over at the pick itself, so that the
 * writer's latest pick supersedes whatever an earlier one is still doing, however long the
 * engine takes to hand over the new file's bytes. Resolves to '' for a file that cannot be read.
 */
export type PickedText = Promise<string>;

/**
 * A hidden file input that hands the text of each picked dialogue script to `onImport`.
 * Spread `inputProps` on an `<input>` and call `open` from the visible button. `accept` says
 * which files the dialog offers first (a string table is picked the same way); `onEmpty` hears of
 * an empty file, which is otherwise dropped.
 */
export function useDialogueFilePicker(
  onImport: (text: PickedText) => void,
  accept = '.npd,text/plain',
  onEmpty?: () => void,
) {
  const inputRef = useRef<HTMLInputElement>(null);

  const open = useCallback(() => inputRef.current?.click(), []);

  const onChange = useCallback(
    (event: ChangeEvent<HTMLInputElement>) => {
      const input = event.currentTarget;
      const picked = input.files?.[0];
      // An empty file is dropped at once; one that cannot be read, once that shows.
      if (picked !== undefined && picked.size > 0) {
        onImport(readDialogueText(picked).catch(() => ''));
      } else if (picked !== undefined) {
        onEmpty?.();
      }
      // Cleared at once, so picking the same file again is a change again.
      input.value = '';
    },
    [onImport, onEmpty],
  );

  const inputProps = {
    ref: inputRef,
    type: 'file',
    accept,
    hidden: true,
    onChange,
  } as const;

  return { open, inputProps };
}
