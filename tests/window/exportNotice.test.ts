import {
  chmodSync,
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { dirname, join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, test } from 'vitest';
import { parseDialogueScript } from '../../ui/document/index.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { processesOf, type TestHome } from './support/home.ts';
import {
  clickButton,
  openStartPage,
  typeOver,
  valueOf,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';
import { holdsFor, poll } from './support/poll.ts';

// After each export the real window says where the file went, or why it could not be saved.

const STATUS = '.export-notice [role="status"]';
const LINE = 'Halt "you" </b>';

let app: AutomatedApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

/**
 * The desktop's file manager, as GIO finds it: the default application for folders. This one
 * writes each address it is asked to show into a file instead of opening a window.
 */
function installFolderViewer(home: TestHome): string {
  const opened = join(home.home, 'opened-folders');
  const viewer = join(home.home, 'folder-viewer');
  writeFileSync(viewer, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(viewer, 0o755);
  const applications = join(home.env.XDG_DATA_HOME!, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'kvx-folder-viewer.desktop'),
    '[Desktop Entry]\nType=Application\nName=Folder viewer\n' +
      `Exec=${viewer} %u\nMimeType=inode/directory;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(home.env.XDG_CONFIG_HOME!, 'mimeapps.list'),
    '[Default Applications]\ninode/directory=kvx-folder-viewer.desktop\n',
  );
  return opened;
}

/** The folders the viewer was asked to show; GIO hands it a local folder as a path or a file URI. */
const openedFolders = (file: string) =>
  existsSync(file)
    ? readFileSync(file, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((given) => (given.startsWith('file:') ? fileURLToPath(given) : given))
    : [];

async function startEditing(options: Parameters<typeof startAutomatedApp>[0]) {
  app = await startAutomatedApp(options);
  const { session } = app;
  await openStartPage(session);
  await clickButton(session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(session, 'root');
  await typeOver(session, '#line', LINE);
  return app;
}

/**
 * Runs the driver, and so the program, in a mount namespace of its own where the download folder
 * is a tiny tmpfs that is already full: the claimed empty file fits, its content does not. Nothing
 * outside the namespace sees the mount, and it goes when the program ends.
 */
const FULL_DOWNLOADS = 'Full disk';
const ON_A_FULL_DISK = [
  'unshare',
  '--mount',
  '--propagation',
  'private',
  'sh',
  '-c',
  `d="$HOME/${FULL_DOWNLOADS}" && mkdir -p "$d" && mount -t tmpfs -o size=4k kvx-full "$d" &&
   head -c 4096 /dev/zero > "$d/filler"; exec "$@"`,
  'sh',
];
/** Making mount namespaces needs root's CAP_SYS_ADMIN, which a container may withhold. */
const canMountPrivately = spawnSync('unshare', ['--mount', 'true']).status === 0;

describe('the notice after an export in the real window', () => {
  test('names each saved file and its folder, and opens that folder on request', async () => {
    const { home, session } = await startEditing({ apiKey: '' });
    const opened = installFolderViewer(home);

    await clickButton(session, '[ Export .npd ]');
    await waitForText(session, STATUS, `Saved dialogue.npd in ${home.downloads}`);
    await clickButton(session, '[ Export .npd ]');
    await waitForText(session, STATUS, `Saved dialogue (1).npd in ${home.downloads}`);
    expect(readdirSync(home.downloads).sort()).toEqual(['dialogue (1).npd', 'dialogue.npd']);

    await clickButton(session, '[ Open Folder ]');
    await poll('the folder viewer to be started', () =>
      openedFolders(opened).length > 0 ? true : undefined,
    );
    expect(openedFolders(opened)).toEqual([home.downloads]);
    expect(await session.textOf(STATUS)).toBe('');

    // The page can name only an id the host handed out: a path or an unknown id opens nothing.
    await session.execute(`
      const channel = window.webkit.messageHandlers.kvxOpenFolder;
      channel.postMessage('/etc'); channel.postMessage(99); channel.postMessage(1.5);
      channel.postMessage({ id: 1 });`);
    expect(await holdsFor(1500, async () => openedFolders(opened).length === 1)).toBe(true);
    expect(await valueOf(session, '#line')).toBe(LINE);
  });

  test('a folder that cannot be written shows the error and loses nothing', async () => {
    // Tests run as root, which writes into folders whatever their permission bits say. A download
    // folder inside a regular file cannot be made by anyone.
    const { home, session } = await startEditing({
      apiKey: '',
      home: { xdgDownloadsPath: 'blocked/Saved dialogues' },
    });
    const blocker = dirname(home.downloads);
    writeFileSync(blocker, 'not a folder\n');

    await clickButton(session, '[ Export .npd ]');
    await waitForText(
      session,
      STATUS,
      `Export failed: cannot create the download folder ${home.downloads}: Not a directory`,
    );
    expect(
      await session.execute('return document.querySelectorAll(".export-notice button").length;'),
    ).toBe(1);
    expect(await valueOf(session, '#line')).toBe(LINE);

    // Once the folder can be made, the same document is saved whole.
    await clickButton(session, '[ Dismiss ]');
    await waitForText(session, STATUS, '');
    rmSync(blocker);
    await clickButton(session, '[ Export .npd ]');
    await waitForText(session, STATUS, `Saved dialogue.npd in ${home.downloads}`);
    const saved = parseDialogueScript(readFileSync(join(home.downloads, 'dialogue.npd'), 'utf8'));
    expect(saved.tree.get('root')?.line).toBe(LINE);

    // This home has no file manager: asking for the folder says so instead of doing nothing.
    await clickButton(session, '[ Open Folder ]');
    const shown = await poll('the folder error', async () => {
      const text = await session.textOf(STATUS);
      return text?.startsWith('Cannot open') ? text : undefined;
    });
    expect(shown).toMatch(new RegExp(`^Cannot open the folder ${home.downloads}: .+`));
  });

  test.skipIf(!canMountPrivately)(
    'a full disk shows the error and leaves no partial file',
    async () => {
      const { home, session } = await startEditing({
        apiKey: '',
        home: { xdgDownloadsPath: FULL_DOWNLOADS },
        driverLauncher: ON_A_FULL_DISK,
      });
      const target = join(home.downloads, 'dialogue.npd');

      await clickButton(session, '[ Export .npd ]');
      const shown = await poll('the error', async () => {
        const text = await session.textOf(STATUS);
        return text?.startsWith('Export failed:') ? text : undefined;
      });
      expect(shown).toBe(`Export failed: cannot write to ${target} (the disk is full)`);
      expect(
        await session.execute('return document.querySelector(".export-notice.failed") !== null;'),
      ).toBe(true);
      expect(await valueOf(session, '#line')).toBe(LINE);
      // The namespace's files are the program's to see: ask through its own process root.
      const program = await poll('the program', () =>
        processesOf(home, { except: [app!.driver.process.pid] }).find((pid) =>
          readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--automation'),
        ),
      );
      expect(readdirSync(join(`/proc/${program}/root`, home.downloads))).toEqual(['filler']);
    },
  );
});
