import type { ConsoleMessage, Locator, Page } from '@playwright/test';
import {
  DEFAULT_SCRIPT,
  exportFile,
  GUARD_SCRIPT,
  INVALID_FILE_ERROR,
  NODELESS_SCRIPT,
  oneNodeScript,
  pickFile,
  settle,
  utf16be,
  utf16le,
  utf8,
} from './support/dialogueFiles.ts';
import { test, expect } from './support/fixtures.ts';
import {
  button,
  editorTitle,
  errorLine,
  expectFrontPage,
  openNewDialogue,
  sidebarValue,
  typeLine,
} from './support/views.ts';

const frontLoad = (page: Page) => button(page, '[ LOAD DIALOGUE (.npd) ]');
const toolbarLoad = (page: Page) => button(page, '[ Load .npd ]');

/** The two pickers and how to stand where each is offered. */
const PICKERS: { name: string; open: (page: Page) => Promise<Locator> }[] = [
  {
    name: 'front page',
    open: async (page) => {
      await page.goto('/');
      return frontLoad(page);
    },
  },
  {
    name: 'toolbar',
    open: async (page) => {
      await openNewDialogue(page);
      return toolbarLoad(page);
    },
  },
];

/** Console errors other than those the failed import writes on purpose. */
function unexpected(consoleErrors: string[]) {
  return consoleErrors.filter((text) => !text.startsWith('NPD Parsing Error:'));
}

async function expectGuardLoaded(page: Page) {
  await expect(editorTitle(page)).toHaveText('Node: start');
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('Guard');
  await expect(sidebarValue(page, 'Location')).toHaveText('Gate');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('3');
  await expect(page.locator('.error-message')).toHaveCount(0);
}

test.afterEach(({ consoleErrors }) => {
  expect(unexpected(consoleErrors)).toEqual([]);
});

for (const picker of PICKERS) {
  test.describe(`loading from the ${picker.name}`, () => {
    test('opens the editor at the root of the loaded document', async ({ page }) => {
      const opener = await picker.open(page);
      await pickFile(page, opener, GUARD_SCRIPT);
      await expectGuardLoaded(page);
      await expect(button(page, 'Back')).toHaveCount(0);
    });

    test('offers dialogue scripts and clears its choice at once', async ({ page }) => {
      const opener = await picker.open(page);
      // The sidebar's translation group has a picker of its own, for string tables.
      const input = page.locator('input[type="file"]:not(.sidebar input)');
      await expect(input).toHaveAttribute('accept', '.npd,text/plain');
      await expect(input).toBeHidden();
      // Hold the read back, to see that the input is cleared before it finishes.
      await page.evaluate(() => {
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function (this: Blob) {
          return new Promise((resolve) => setTimeout(resolve, 500)).then(() => read.call(this));
        };
      });
      await pickFile(page, opener, GUARD_SCRIPT);
      expect(await input.evaluate((element: HTMLInputElement) => element.value)).toBe('');
      await expectGuardLoaded(page);
    });

    test('a refused file shows why on the front page and logs it', async ({
      page,
      consoleErrors,
    }) => {
      const opener = await picker.open(page);
      const logged: ConsoleMessage[] = [];
      page.on('console', (message) => logged.push(message));
      await pickFile(page, opener, NODELESS_SCRIPT);
      await expectFrontPage(page);
      await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
      expect(consoleErrors.filter((text) => text.startsWith('NPD Parsing Error:'))).toHaveLength(1);
      const entry = logged.find((message) => message.text().startsWith('NPD Parsing Error:'));
      expect(entry?.type()).toBe('error');
      expect(entry?.text()).toContain('Invalid or empty NPD file: No valid root node found.');
    });

    test('an empty file changes nothing and says nothing', async ({ page }) => {
      const opener = await picker.open(page);
      const before = await page.locator('.main-wrapper').innerHTML();
      for (const empty of [Buffer.alloc(0), utf8('', true), utf16le('')]) {
        await pickFile(page, opener, empty);
        await settle(page);
      }
      expect(await page.locator('.main-wrapper').innerHTML()).toBe(before);
    });
  });
}

test('the message of a failed load survives visits to the information pages', async ({ page }) => {
  await openNewDialogue(page);
  await pickFile(page, toolbarLoad(page), NODELESS_SCRIPT);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);

  for (const [entry, title] of [
    ['[ NEWS & UPDATES ]', 'News & Updates'],
    ['[ CHANGELOG ]', 'Version Changelog'],
    ['[ DOWNLOADS ]', 'Downloads'],
  ] as const) {
    await button(page, entry).click();
    await expect(page.getByRole('heading', { name: title, level: 3 })).toBeVisible();
    await button(page, 'Main Menu').click();
    await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
  }

  await pickFile(page, frontLoad(page), NODELESS_SCRIPT);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(page.locator('.error-message')).toHaveCount(0);
  await button(page, '[ Main Menu ]').click();
  await expect(page.locator('.error-message')).toHaveCount(0);
});

test('a successful load removes an earlier message', async ({ page }) => {
  await page.goto('/');
  await pickFile(page, frontLoad(page), NODELESS_SCRIPT);
  await expect(errorLine(page)).toHaveText(INVALID_FILE_ERROR);
  await pickFile(page, frontLoad(page), GUARD_SCRIPT);
  await expectGuardLoaded(page);
  await button(page, '[ Main Menu ]').click();
  await expect(page.locator('.error-message')).toHaveCount(0);
});

test('the same file picked twice loads twice, dropping the edits in between', async ({ page }) => {
  await page.goto('/');
  await pickFile(page, frontLoad(page), GUARD_SCRIPT, 'guard.npd');
  await expect(editorTitle(page)).toHaveText('Node: start');
  await typeLine(page, 'Edited after the first load');
  await button(page, 'Add Response').click();
  await expect(sidebarValue(page, 'Nodes')).toHaveText('4');

  await pickFile(page, toolbarLoad(page), GUARD_SCRIPT, 'guard.npd');
  await expect(page.getByLabel('NPC Line')).toHaveValue('Halt.');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('3');

  await typeLine(page, 'Edited after the second load');
  await pickFile(page, toolbarLoad(page), GUARD_SCRIPT, 'guard.npd');
  await expect(page.getByLabel('NPC Line')).toHaveValue('Halt.');
});

test('a load while a test view is shown opens the editor at the new root', async ({ page }) => {
  await openNewDialogue(page);
  await button(page, '[ Test Dialogue ]').click();
  await pickFile(page, toolbarLoad(page), GUARD_SCRIPT);
  await expectGuardLoaded(page);
  await button(page, '[ Test Dialogue ]').click();
  await button(page, 'Start Test').click();
  await pickFile(page, toolbarLoad(page), oneNodeScript('intro', 'Welcome back.'));
  await expect(editorTitle(page)).toHaveText('Node: intro');
});

test.describe('text encodings', () => {
  const script = oneNodeScript('grüße', 'Ça va? Ünïcödé — 東京 🙂', 'Zoë');

  for (const [name, bytes] of [
    ['UTF-8', utf8(script)],
    ['UTF-8 with byte-order mark', utf8(script, true)],
    ['UTF-16 little-endian with byte-order mark', utf16le(script)],
    ['UTF-16 big-endian with byte-order mark', utf16be(script)],
  ] as const) {
    test(`${name} loads like plain UTF-8`, async ({ page }) => {
      await page.goto('/');
      await pickFile(page, frontLoad(page), bytes);
      await expect(editorTitle(page)).toHaveText('Node: grüße');
      await expect(page.getByLabel('NPC Line')).toHaveValue('Ça va? Ünïcödé — 東京 🙂');
      await expect(sidebarValue(page, 'NPC Name')).toHaveText('Zoë');
    });
  }

  test('bytes of a single-byte code page become replacement characters', async ({ page }) => {
    await page.goto('/');
    // "Café" in Latin-1: the lone 0xE9 is no UTF-8.
    const latin1 = Buffer.from(oneNodeScript('cafe', 'Caf\u00e9', 'Ren\u00e9'), 'latin1');
    await pickFile(page, frontLoad(page), latin1);
    await expect(page.getByLabel('NPC Line')).toHaveValue('Caf\uFFFD');
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('Ren\uFFFD');
  });
});

test.describe('export', () => {
  test('the default document downloads byte for byte as "dialogue.npd"', async ({ page }) => {
    await openNewDialogue(page);
    const before = await page.locator('.main-wrapper').innerHTML();
    const first = await exportFile(page);
    expect(first.name).toBe('dialogue.npd');
    expect(first.bytes.equals(Buffer.from(DEFAULT_SCRIPT, 'utf-8'))).toBe(true);
    // Nothing in the page changes, and a second export is the same file.
    expect(await page.locator('.main-wrapper').innerHTML()).toBe(before);
    const second = await exportFile(page);
    expect(second.bytes.equals(first.bytes)).toBe(true);
  });

  test('an exported file loads back as the same document', async ({ page }) => {
    await page.goto('/');
    await pickFile(page, frontLoad(page), GUARD_SCRIPT);
    await expect(editorTitle(page)).toHaveText('Node: start');
    const exported = await exportFile(page);
    const text = exported.bytes.toString('utf-8');
    expect(text.startsWith('/*\n\n')).toBe(true);
    expect(text).toContain('NPCName "Guard"\nLocation "Gate"\n');

    await button(page, '[ New ]').click();
    await pickFile(page, toolbarLoad(page), exported.bytes);
    await expect(editorTitle(page)).toHaveText('Node: start');
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('Guard');
    await expect(sidebarValue(page, 'Nodes')).toHaveText('3');
    const again = await exportFile(page);
    expect(again.bytes.equals(exported.bytes)).toBe(true);
  });

  test('exports from the test views the document under test', async ({ page }) => {
    await openNewDialogue(page);
    await button(page, '[ Test Dialogue ]').click();
    expect((await exportFile(page)).bytes.toString('utf-8')).toBe(DEFAULT_SCRIPT);
    await button(page, 'Start Test').click();
    expect((await exportFile(page)).bytes.toString('utf-8')).toBe(DEFAULT_SCRIPT);
  });
});

test('texts from a file are shown as text, never as markup', async ({ page }) => {
  const markup = '<b>bold</b><img src=x onerror=alert(1)>';
  const script = `NPCName "<i>Guard</i>"\nLocation "<script>alert(2)</script>"\n\nNode "<u>start</u>"\nnotes ""\nis_wtg = false\n{\nNPCText "${markup}"\n}\n`;
  page.on('dialog', (dialog) => {
    throw new Error(`markup ran: ${dialog.message()}`);
  });
  await page.goto('/');
  await pickFile(page, frontLoad(page), script);
  await expect(editorTitle(page)).toHaveText('Node: <u>start</u>');
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('<i>Guard</i>');
  await expect(sidebarValue(page, 'Location')).toHaveText('<script>alert(2)</script>');

  await button(page, '[ Test Dialogue ]').click();
  await expect(page.getByRole('option')).toContainText(['<u>start</u>' + markup]);
  await button(page, 'Start Test').click();
  await expect(page.locator('.player-view-npc-line .speaker')).toHaveText('<i>Guard</i>:');
  await expect(page.locator('.player-view-npc-line .line')).toHaveText(markup);

  const injected = await page.evaluate(
    () =>
      document.querySelectorAll('#root b, #root i, #root u, #root img:not([alt]), #root script')
        .length,
  );
  expect(injected).toBe(0);
});
