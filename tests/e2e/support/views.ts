import type { Page } from '@playwright/test';
import { expect } from './fixtures.ts';

/** A button by its exact caption. */
export const button = (page: Page, caption: string) =>
  page.getByRole('button', { name: caption, exact: true });

/** The heading of the node editor, "Node: <id>". */
export const editorTitle = (page: Page) => page.locator('.dialogue-editor h3');

export const errorLine = (page: Page) => page.locator('.error-message');

/** The value the stats sidebar shows beside `label`. */
export const sidebarValue = (page: Page, label: string) =>
  page
    .locator('.stats-grid span')
    .filter({ hasText: new RegExp(`^${label}$`) })
    .locator('+ span');

export async function expectFrontPage(page: Page): Promise<void> {
  await expect(page.getByRole('heading', { name: 'Welcome to the KVX' })).toBeVisible();
  await expect(page.locator('.toolbar')).toHaveCount(0);
  await expect(page.locator('.sidebar')).toHaveCount(0);
}

/** Opens the page and starts a fresh default document in the editor. */
export async function openNewDialogue(page: Page): Promise<void> {
  await page.goto('/');
  await button(page, '[ NEW DIALOGUE ]').click();
  await expect(editorTitle(page)).toHaveText('Node: root');
}

/** Replaces the current node's NPC line in the editor. */
export async function typeLine(page: Page, line: string): Promise<void> {
  await page.getByLabel('NPC Line').fill(line);
}

/**
 * The flow chart's box of node `id`. A box is named by the text it shows, which ends in
 * "ID: " and the identifier.
 */
export const flowBox = (page: Page, id: string) =>
  page
    .locator('.visualizer-wrapper svg')
    .getByRole('button', { name: new RegExp(`ID: ${id.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`) });

/**
 * A new dialogue with the root's line `rootLine`, one response "A friend." and an edited second
 * node, left standing on that second node: the path is ["root", <new node>]. Returns its id.
 */
export async function editTwoNodes(page: Page, rootLine: string): Promise<string> {
  await openNewDialogue(page);
  await typeLine(page, rootLine);
  await button(page, 'Add Response').click();
  await page.getByPlaceholder('Player Text').fill('A friend.');
  const jump = page.locator('.option-card .jump-button');
  const nextId = ((await jump.textContent()) ?? '').replace('JUMP TO: ', '');
  expect(nextId).toMatch(/^id_\d+_[a-z0-9]+$/);
  await jump.click();
  await expect(editorTitle(page)).toHaveText(`Node: ${nextId}`);
  await typeLine(page, 'Then pass, friend.');
  return nextId;
}
