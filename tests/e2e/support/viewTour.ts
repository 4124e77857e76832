import type { Page } from '@playwright/test';
import { NODELESS_SCRIPT, pickFile } from './dialogueFiles.ts';
import { expect } from './fixtures.ts';
import { button, editorTitle, errorLine, openNewDialogue } from './views.ts';

/** A script whose root has three responses, one of them to a node with a long identifier. */
export const LONG_ID = 'gate_guard_second_meeting_after_the_ash_storm_night_watch';
export const THREE_RESPONSES_SCRIPT = `NPCName "Sergeant Vell"
Location "Ashgate Checkpoint"

Node "root"
notes "The player reaches the gate at dusk."
is_wtg = false
{
NPCText "Stop right there. Nobody crosses the ash line after dark without papers."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "I have papers. Here." linkto "papers"  notes ""
          int=7 Reaction=REACTION_SUSPICIOUS playertext "The Warden sent me." linkto "${LONG_ID}"  notes "needs high INT"
          int=2 Reaction=REACTION_ANGRY playertext "Out of my way." linkto "papers"  notes ""
              }
}

Node "papers"
notes ""
is_wtg = false
{
NPCText "Stamped in Novaro... these are three seasons old."
}

Node "${LONG_ID}"
notes ""
is_wtg = false
{
NPCText "The Warden doesn't send anyone."
}
`;

export async function addResponses(page: Page, count: number): Promise<void> {
  for (let added = 0; added < count; added += 1) await button(page, 'Add Response').click();
  await expect(page.locator('.option-card')).toHaveCount(count);
}

export async function loadThreeResponses(page: Page): Promise<void> {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), THREE_RESPONSES_SCRIPT);
  await expect(editorTitle(page)).toHaveText('Node: root');
}

async function openInfoPage(page: Page, entry: string, title: string): Promise<void> {
  await page.goto('/');
  await button(page, entry).click();
  await expect(page.locator('.page-header h3')).toHaveText(title);
}

/** Every view a writer meets, each reached the way a writer reaches it. */
export const VIEWS: readonly { name: string; open: (page: Page) => Promise<void> }[] = [
  { name: 'front page', open: (page) => page.goto('/').then(() => undefined) },
  {
    name: 'front page after a failed load',
    open: async (page) => {
      await page.goto('/');
      await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), NODELESS_SCRIPT);
      await expect(errorLine(page)).toBeVisible();
    },
  },
  { name: 'news', open: (page) => openInfoPage(page, '[ NEWS & UPDATES ]', 'News & Updates') },
  { name: 'changelog', open: (page) => openInfoPage(page, '[ CHANGELOG ]', 'Version Changelog') },
  { name: 'downloads', open: (page) => openInfoPage(page, '[ DOWNLOADS ]', 'Downloads') },
  { name: 'editor, default document', open: openNewDialogue },
  {
    name: 'editor with three new responses',
    open: async (page) => {
      await openNewDialogue(page);
      await addResponses(page, 3);
    },
  },
  { name: 'editor with a loaded script', open: loadThreeResponses },
  {
    name: 'editor after a jump to a long identifier',
    open: async (page) => {
      await loadThreeResponses(page);
      await button(page, `JUMP TO: ${LONG_ID}`).click();
      await expect(editorTitle(page)).toHaveText(`Node: ${LONG_ID}`);
    },
  },
  {
    name: 'editor with the AI failure message',
    open: async (page) => {
      await loadThreeResponses(page);
      await page.getByTitle('Suggest Reply with AI').click();
      await expect(page.getByText('Failed to get suggestion from Gemini API.')).toBeVisible();
    },
  },
  {
    name: 'test setup',
    open: async (page) => {
      await loadThreeResponses(page);
      await button(page, '[ Test Dialogue ]').click();
      await expect(page.getByRole('listbox', { name: 'Starting node' })).toBeVisible();
    },
  },
  {
    name: 'player',
    open: async (page) => {
      await loadThreeResponses(page);
      await button(page, '[ Test Dialogue ]').click();
      await button(page, 'Start Test').click();
      await expect(page.locator('.player-option-button')).toHaveCount(3);
    },
  },
];
