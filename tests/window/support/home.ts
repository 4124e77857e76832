import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** A private home for the program: its caches, its settings and its download folder. */
export interface TestHome {
  readonly home: string;
  /** Where downloads must land. */
  readonly downloads: string;
  /** The variables to give the program (on top of the X session's). */
  readonly env: NodeJS.ProcessEnv;
  remove(): void;
}

export interface TestHomeOptions {
  /** Whether the XDG user-dirs file names the download folder. */
  xdgDownloads?: boolean;
  /** That folder, relative to the home. */
  xdgDownloadsPath?: string;
}

/**
 * With `xdgDownloads`, the XDG user-dirs file names a download folder of its own (with a blank in
 * its name, as real ones often have); without it, downloads fall back to ~/Downloads.
 */
export function makeTestHome({
  xdgDownloads = true,
  xdgDownloadsPath = 'Saved dialogues',
}: TestHomeOptions = {}): TestHome {
  const home = mkdtempSync(join(tmpdir(), 'kvx-window-home-'));
  const config = join(home, '.config');
  mkdirSync(config);
  const downloads = join(home, xdgDownloads ? xdgDownloadsPath : 'Downloads');
  if (xdgDownloads)
    writeFileSync(join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  return {
    home,
    downloads,
    env: {
      HOME: home,
      XDG_CONFIG_HOME: config,
      XDG_DATA_HOME: join(home, '.local', 'share'),
      XDG_CACHE_HOME: join(home, '.cache'),
    },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}

/** The processes running with this home (the program and the helpers it started), by pid. */
export function processesOf(testHome: TestHome, { except = [] as number[] } = {}): number[] {
  const marker = Buffer.from(`\0HOME=${testHome.home}\0`);
  const found: number[] = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || except.includes(Number(name))) continue;
    try {
      // Prefixed with NUL so that the first variable matches like the others.
      const environ = Buffer.concat([Buffer.from([0]), readFileSync(`/proc/${name}/environ`)]);
      if (environ.includes(marker)) found.push(Number(name));
    } catch {
      // ended meanwhile, or not ours to read
    }
  }
  return found;
}

/**
 * What a desktop session leaves in a home: an existing recent-files list, bookmarks, a cache
 * with the user's font cache in it. Where the system's font cache does not cover a font folder
 * (on a fresh Debian 12, the X11 font folders, which the X font packages change after the
 * cache is made), fontconfig writes one for the user the first time any program uses fonts;
 * a desktop login has long done so.
 */
export function livedIn(testHome: TestHome): void {
  // Seconds only, as GLib's parser of the list wants them.
  const now = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
  const share = join(testHome.home, '.local', 'share');
  mkdirSync(share, { recursive: true });
  writeFileSync(
    join(share, 'recently-used.xbel'),
    `<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///srv/notes.txt" added="${now}" modified="${now}" visited="${now}">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="editor" exec="editor %u" modified="${now}" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
`,
  );
  mkdirSync(join(testHome.home, '.config', 'gtk-3.0'), { recursive: true });
  writeFileSync(join(testHome.home, '.config', 'gtk-3.0', 'bookmarks'), 'file:///srv Shared\n');
  mkdirSync(join(testHome.home, '.cache'));
  execFileSync('fc-cache', [], { env: { ...process.env, ...testHome.env }, stdio: 'ignore' });
}
