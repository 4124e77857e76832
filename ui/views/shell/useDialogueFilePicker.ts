import { useCallback, useRef, type ChangeEvent } from 'react';
import { readDialogueText } from './readDialogueText.ts';

/**
 * A hidden file input that hands the text of each picked dialogue script to `onImport`.
 * Spread `inputProps` on an `<input>` and call `open` from the visible button.
 */
export function useDialogueFilePicker(onImport: (text: string) => void) {
  const inputRef = useRef<HTMLInputElement>(null);

  const open = useCallback(() => inputRef.current?.click(), []);

  const onChange = useCallback(
    (event: ChangeEvent<HTMLInputElement>) => {
      const input = event.currentTarget;
      const picked = input.files?.[0];
      if (picked !== undefined) {
        readDialogueText(picked).then(
          (text) => {
            if (text !== '') onImport(text);
          },
          // A file that cannot be read is dropped like an empty one.
          () => undefined,
        );
      }
      // Cleared at once, so picking the same file again is a change again.
      input.value = '';
    },
    [onImport],
  );

  const inputProps = {
    ref: inputRef,
    type: 'file',
    accept: '.npd,text/plain',
    hidden: true,
    onChange,
  } as const;

  return { open, inputProps };
}
