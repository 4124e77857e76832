/** The file commands that answer to a key in the editor and the test views. */
export type FileKeyCommand = 'export' | 'load';

/**
 * The command of a key press: Ctrl+S exports, Ctrl+O loads (Cmd on a Mac keyboard); with
 * Shift or Alt as well the keys are left to others.
 */
export function fileKeyCommand(key: {
  key: string;
  /** The key's place on the board ("KeyS"): what a layout without Latin letters gives. */
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}): FileKeyCommand | null {
  if (!(key.ctrlKey || key.metaKey) || key.shiftKey || key.altKey) return null;
  const letter = /^[a-z]$/i.test(key.key)
    ? key.key.toLowerCase()
    : (key.code ?? '').slice(3).toLowerCase();
  switch (letter) {
    case 's':
      return 'export';
    case 'o':
      return 'load';
    default:
      return null;
  }
}
