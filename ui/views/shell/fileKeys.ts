/** The file commands that answer to a key in the editor and the test views. */
export type FileKeyCommand = 'export' | 'load';

/**
 * The command of a key press: Ctrl+S exports, Ctrl+O loads (Cmd on a Mac keyboard); with
 * Shift or Alt as well the keys are left to others.
 */
export function fileKeyCommand(key: {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}): FileKeyCommand | null {
  if (!(key.ctrlKey || key.metaKey) || key.shiftKey || key.altKey) return null;
  switch (key.key.toLowerCase()) {
    case 's':
      return 'export';
    case 'o':
      return 'load';
    default:
      return null;
  }
}
