import { useEffect, useRef } from 'react';
import { fileKeyCommand, type FileKeyCommand } from './fileKeys.ts';

/**
 * Ctrl+S and Ctrl+O do what "[ Export .npd ]" and "[ Load .npd ]" do while the component is
 * shown; the browser's own saving and opening of the page never comes up.
 */
export function useFileKeys(run: (command: FileKeyCommand) => void): void {
  const latest = useRef(run);
  useEffect(() => {
    latest.current = run;
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const command = fileKeyCommand(event);
      if (command === null) return;
      event.preventDefault();
      // Held down, the key would export again and again.
      if (event.repeat) return;
      latest.current(command);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
