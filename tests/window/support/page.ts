import { poll } from './poll.ts';
import type { Session } from './webdriver.ts';

/** The page's own address in the window. */
export const START_PAGE = 'kvx://localhost/index.html';

/** Opens the page and waits for its front page. */
export async function openStartPage(session: Session): Promise<void> {
  await session.navigate(START_PAGE);
  await waitForText(session, '.front-page-content h1', 'Welcome to the KVX');
}

/** Waits until the first element matching `selector` has exactly this text. */
export async function waitForText(
  session: Session,
  selector: string,
  text: string,
  timeoutMs = 10_000,
): Promise<void> {
  let last: string | undefined;
  try {
    await poll(
      `"${text}" in ${selector}`,
      async () => {
        last = await session.textOf(selector);
        return last === text ? true : undefined;
      },
      { timeoutMs },
    );
  } catch {
    throw new Error(`${selector} shows ${JSON.stringify(last)}, not ${JSON.stringify(text)}`);
  }
}

export async function clickButton(session: Session, caption: string): Promise<void> {
  await session.click(await session.findButton(caption));
}

/** Empties a field and types the text into it, key by key. */
export async function typeOver(session: Session, selector: string, text: string): Promise<void> {
  const field = await session.find(selector);
  await session.clear(field);
  await session.sendKeys(field, text);
}

export async function valueOf(session: Session, selector: string): Promise<string | undefined> {
  return session.execute<string | undefined>(
    'const e = document.querySelector(arguments[0]); return e ? e.value : undefined;',
    [selector],
  );
}

/** The node the editor shows, from its title "Node: <id>". */
export async function editorNodeId(session: Session): Promise<string | undefined> {
  const title = await session.textOf('.dialogue-editor h3');
  return title?.startsWith('Node: ') ? title.slice('Node: '.length) : undefined;
}

export async function waitForEditorAt(session: Session, nodeId: string): Promise<void> {
  await waitForText(session, '.dialogue-editor h3', `Node: ${nodeId}`);
}

/** Picks a file through the view's hidden file input, as the file dialog would. */
export async function pickFile(session: Session, path: string): Promise<void> {
  await session.sendKeys(await session.find('input[type=file]'), path);
}

/** Real key presses through the driver, as one chord when several keys are given (modifiers first). */
export async function pressChord(session: Session, ...keys: string[]): Promise<void> {
  const down = keys.map((value) => ({ type: 'keyDown', value }));
  const up = [...keys].reverse().map((value) => ({ type: 'keyUp', value }));
  await session.command('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: [...down, ...up] }],
  });
  await session.command('DELETE', '/actions');
}

/** The nodes the current node's responses lead to, in their order. */
export function jumpTargets(session: Session): Promise<string[]> {
  return session.execute<string[]>(
    `return [...document.querySelectorAll('.option-card .jump-button')]
       .map((button) => button.textContent.replace('JUMP TO: ', ''));`,
  );
}
