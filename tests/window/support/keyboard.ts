import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { poll } from './poll.ts';
import { windowGeometry, windowsTitled, x, type XSession } from './x11.ts';

/** The title GTK gives the file dialog of a single-file input. */
export const DIALOG_TITLE = 'Select File';

/**
 * A point inside the NPC line of the editor in the 800 x 600 window, under the node's heading
 * and the rows of controls that follow it.
 */
export const NPC_LINE_POINT = { x: 120, y: 390 } as const;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * The release build's window, worked with keyboard and pointer as a writer does. No automation:
 * WebDriver would answer file inputs itself and the platform's file dialog would never show.
 */
export class KeyboardWindow {
  constructor(
    readonly xsession: XSession,
    readonly id: string,
  ) {}

  async keys(...names: string[]): Promise<void> {
    await x(this.xsession, 'xdotool', ['windowactivate', '--sync', this.id]);
    await x(this.xsession, 'xdotool', ['key', '--delay', '50', ...names]);
  }

  async type(text: string): Promise<void> {
    await x(this.xsession, 'xdotool', ['windowactivate', '--sync', this.id]);
    await x(this.xsession, 'xdotool', ['type', '--delay', '20', text]);
  }

  /**
   * Clicks the title block at the top of the page, which takes no focus: the next Tab then goes
   * to the first control below it, the toolbar's "[ Main Menu ]".
   */
  async clickTitle(): Promise<void> {
    const area = await windowGeometry(this.xsession, this.id);
    await this.clickAt(Math.round(area.width / 2), 40);
  }

  /** A click at this point of the client area. No --sync: it waits for a movement that never
   * comes when the pointer is already there. */
  async clickAt(dx: number, dy: number): Promise<void> {
    const area = await windowGeometry(this.xsession, this.id);
    await x(this.xsession, 'xdotool', ['windowactivate', '--sync', this.id]);
    await x(this.xsession, 'xdotool', [
      'mousemove',
      String(area.x + dx),
      String(area.y + dy),
      'click',
      '1',
    ]);
  }

  async dialog(): Promise<string | undefined> {
    return (await windowsTitled(this.xsession, DIALOG_TITLE))[0];
  }

  readonly dialogClosed = async () => ((await this.dialog()) === undefined ? true : undefined);

  /**
   * Waits for the file dialog, types the path into its location field and opens the file. The
   * field completes names as they are typed and may swallow an early Return: it is pressed again
   * while the dialog stays open.
   */
  async pickInDialog(path: string): Promise<void> {
    const dialog = await poll('the file dialog', () => this.dialog());
    await x(this.xsession, 'xdotool', ['windowactivate', '--sync', dialog]);
    await x(this.xsession, 'xdotool', ['key', 'ctrl+l']);
    await pause(300);
    await x(this.xsession, 'xdotool', ['type', '--delay', '10', path]);
    for (let attempt = 1; attempt <= 3; attempt += 1) {
      await pause(500);
      await x(this.xsession, 'xdotool', ['key', 'Return']);
      const closed = await poll('the file dialog to close', this.dialogClosed, {
        timeoutMs: 3000,
      }).catch(() => false);
      if (closed) return;
    }
    throw new Error(`the file dialog did not take ${path}`);
  }

  /** Exports through the toolbar with the keyboard and gives the text of the new download. */
  async exportByKeyboard(downloads: string): Promise<string> {
    const before = new Set(existsSync(downloads) ? readdirSync(downloads) : []);
    await this.clickTitle();
    await this.keys('Tab', 'Tab', 'Tab', 'Tab', 'Return'); // Main Menu, New, Load, Export
    const saved = await poll('the export', () => {
      const added = existsSync(downloads)
        ? readdirSync(downloads).filter((name) => !before.has(name))
        : [];
      const path = added.length === 1 ? join(downloads, added[0]!) : undefined;
      return path !== undefined && readFileSync(path).length > 0 ? path : undefined;
    });
    return readFileSync(saved, 'utf8');
  }
}
