import type { ConsoleMessage, Page, Request, Route } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';

const KEY = 'AIzaTestKey-e2e-5b1d';
const SERVICE = 'https://generativelanguage.googleapis.com/**';
const SUGGEST_URL =
  'https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-flash:generateContent';
const FAILURE_MESSAGE = 'Failed to get suggestion from Gemini API.';

/** Hands the page its key the way the native host does, before the page's script runs. */
async function giveKey(page: Page, apiKey: string) {
  await page.addInitScript((key) => {
    (globalThis as { __KVX_CONFIG__?: unknown }).__KVX_CONFIG__ = { apiKey: key };
  }, apiKey);
}

/** Every console message of the page, whatever its type. */
function recordConsole(page: Page): string[] {
  const messages: string[] = [];
  page.on('console', (message: ConsoleMessage) => messages.push(message.text()));
  return messages;
}

/** Service requests are held until the test answers them. */
async function holdServiceRequests(page: Page) {
  const held: { request: Request; route: Route }[] = [];
  const arrived: Array<() => void> = [];
  await page.route(SERVICE, (route, request) => {
    held.push({ request, route });
    arrived.splice(0).forEach((wake) => wake());
  });
  return {
    held,
    async next(): Promise<{ request: Request; route: Route }> {
      while (held.length === 0) await new Promise<void>((wake) => arrived.push(wake));
      return held.shift() as { request: Request; route: Route };
    },
  };
}

function replyWith(text: string) {
  return {
    status: 200,
    contentType: 'application/json; charset=UTF-8',
    body: JSON.stringify({
      candidates: [{ content: { parts: [{ text }], role: 'model' }, finishReason: 'STOP' }],
      modelVersion: 'gemini-2.5-flash',
    }),
  };
}

async function openNewDialogue(page: Page) {
  await page.goto('/');
  await page.getByRole('button', { name: '[ NEW DIALOGUE ]' }).click();
  await expect(nodeTitle(page)).toHaveText('Node: root');
}

const nodeTitle = (page: Page) => page.locator('.dialogue-editor h3');
const suggestButton = (page: Page) => page.locator('button[title="Suggest Reply with AI"]');
const lineField = (page: Page) => page.locator('#line');
const notesField = (page: Page) => page.locator('#notes');
const failureMessage = (page: Page) =>
  page.locator('.dialogue-editor p', { hasText: FAILURE_MESSAGE });

test('the answer lands in the node of the press while the user works on', async ({
  page,
  consoleErrors,
}) => {
  await giveKey(page, KEY);
  const service = await holdServiceRequests(page);
  await openNewDialogue(page);
  await page.getByRole('button', { name: 'Add Response' }).click();

  await suggestButton(page).click();
  const { request, route } = await service.next();
  await expect(suggestButton(page)).toBeDisabled();
  await expect(suggestButton(page)).toHaveText('...');

  // The request as it leaves the page.
  expect(request.method()).toBe('POST');
  expect(request.url()).toBe(SUGGEST_URL);
  const headers = await request.allHeaders();
  expect(headers['x-goog-api-key']).toBe(KEY);
  expect(headers['content-type']).toBe('application/json');
  expect(headers['x-goog-api-client']).toMatch(/^kvx-novaro\/\S+ gl-js\/web$/);
  const sent = request.postDataJSON() as {
    contents: [{ parts: [{ text: string }]; role: string }];
  };
  expect(sent.contents[0].role).toBe('user');
  expect(sent.contents[0].parts[0].text).toContain(
    'Conversation History:\nNarrator: A new story begins...\n\n---\nSuggested line for Narrator:',
  );

  // Meanwhile: the line is typed over, the notes edited, and the user moves on.
  await lineField(page).fill('typed while waiting');
  await notesField(page).fill('gate guard, nervous');
  await page.getByRole('button', { name: /^JUMP TO: / }).click();
  await expect(nodeTitle(page)).toHaveText(/^Node: id_/);
  await expect(suggestButton(page)).toBeDisabled();
  await expect(suggestButton(page)).toHaveText('...');

  await route.fulfill(replyWith('  "Keep walking, stranger. The dust remembers."\n'));
  await expect(suggestButton(page)).toBeEnabled();
  await expect(suggestButton(page)).toHaveText('');
  await expect(suggestButton(page).locator('svg')).toHaveCount(1);
  await expect(lineField(page)).toHaveValue('...');

  await page.getByRole('button', { name: 'Back' }).click();
  await expect(nodeTitle(page)).toHaveText('Node: root');
  await expect(lineField(page)).toHaveValue('Keep walking, stranger. The dust remembers.');
  await expect(notesField(page)).toHaveValue('gate guard, nervous');
  await expect(failureMessage(page)).toHaveCount(0);
  expect(service.held).toEqual([]);
  expect(consoleErrors).toEqual([]);
});

test('a refusal by the service shows the failure message and leaves the line', async ({ page }) => {
  await giveKey(page, KEY);
  const consoleMessages = recordConsole(page);
  await page.route(SERVICE, (route) =>
    route.fulfill({ status: 503, contentType: 'text/plain', body: 'The model is overloaded.' }),
  );
  await openNewDialogue(page);

  await suggestButton(page).click();
  await expect(failureMessage(page)).toBeVisible();
  await expect(suggestButton(page)).toBeEnabled();
  await expect(lineField(page)).toHaveValue('A new story begins...');
  // The service's words reach the console only, with the prefix, then the fixed error.
  const failureLog = () =>
    consoleMessages
      .filter((text) => !text.startsWith('Failed to load resource'))
      .map((text) => text.split('\n')[0]);
  await expect
    .poll(failureLog)
    .toEqual([
      'Error calling Gemini API: ApiError: {"error":{"message":"The model is overloaded.","code":503,"status":"Service Unavailable"}}',
      'Error: Failed to generate content from Gemini API.',
    ]);

  // The next press clears the message while it runs.
  const service = await holdServiceRequests(page);
  await suggestButton(page).click();
  await expect(failureMessage(page)).toHaveCount(0);
  await (await service.next()).route.fulfill(replyWith('Fine. Stay.'));
  await expect(lineField(page)).toHaveValue('Fine. Stay.');
  await expect(failureMessage(page)).toHaveCount(0);
});

test('with an empty key the press fails at once and nothing is sent', async ({ page }) => {
  const requests: string[] = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.route(SERVICE, (route) => route.fulfill(replyWith('should never be asked')));
  await openNewDialogue(page);

  await suggestButton(page).click();
  await expect(failureMessage(page)).toBeVisible();
  await expect(lineField(page)).toHaveValue('A new story begins...');
  expect(requests.filter((url) => url.startsWith('https://generativelanguage'))).toEqual([]);
});

test('the key shows up in no console message and nowhere on the screen', async ({ page }) => {
  await giveKey(page, KEY);
  const consoleMessages = recordConsole(page);
  const outcomes = [
    (route: Route) =>
      route.fulfill({
        status: 400,
        contentType: 'application/json',
        body: '{"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}}',
      }),
    (route: Route) => route.abort('connectionrefused'),
    (route: Route) =>
      route.fulfill({
        status: 200,
        contentType: 'application/json',
        body: JSON.stringify({
          candidates: [
            { content: { parts: [{ text: 'one' }, { functionCall: { name: 'f' } }] } },
            { content: { parts: [{ text: 'two' }] } },
          ],
        }),
      }),
  ];
  await page.route(SERVICE, (route) => (outcomes.shift() ?? ((r: Route) => r.abort()))(route));
  await openNewDialogue(page);

  for (let press = 0; press < 3; press += 1) {
    await expect(suggestButton(page)).toBeEnabled();
    await suggestButton(page).click();
  }
  await expect(lineField(page)).toHaveValue('one');
  await expect.poll(() => consoleMessages.length).toBeGreaterThanOrEqual(6);

  // Two failures, each logged with its cause; two warnings about the last answer.
  expect(
    consoleMessages.filter((text) => text.startsWith('Error calling Gemini API:')),
  ).toHaveLength(2);
  expect(
    consoleMessages.some(
      (text) =>
        text.startsWith('Error calling Gemini API:') && /exception .* sending request/.test(text),
    ),
  ).toBe(true);
  expect(consoleMessages).toContain(
    'there are multiple candidates in the response, returning text from the first one.',
  );
  for (const text of consoleMessages) expect(text).not.toContain(KEY);
  expect(await page.content()).not.toContain(KEY);
});
