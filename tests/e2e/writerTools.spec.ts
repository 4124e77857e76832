import type { Locator, Page } from '@playwright/test';
import { KeyedMap, writeDialogueScript, type DialogueFile } from '../../ui/document/index.ts';
import { runAxe, type Finding } from './support/axe.ts';
import { exportNow, pickFile } from './support/dialogueFiles.ts';
import { expect, test } from './support/fixtures.ts';
import { button, editorTitle, flowBox, openNewDialogue, sidebarValue } from './support/views.ts';

/** A guard at a gate, with two endings no branch reaches yet. */
const GATE_SCRIPT = `NPCName "Guard"
Location "Gate"

Node "start"
notes ""
is_wtg = false
{
NPCText "Halt! Who goes there?"
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "A traveller." linkto "ask"  notes ""
          int=4 Reaction=REACTION_NEUTRAL playertext "Nobody." linkto "leave"  notes ""
              }
}

Node "ask"
notes ""
is_wtg = false
{
NPCText "What is your business here?"
}

Node "leave"
notes ""
is_wtg = false
{
NPCText "Then begone, nobody."
}

Node "gate_open"
notes ""
is_wtg = false
{
NPCText "The gate creaks open."
}

Node "gate_shut"
notes ""
is_wtg = false
{
NPCText "The gate stays shut."
}
`;

async function loadScript(page: Page, text: string, rootId: string) {
  await page.goto('/');
  await pickFile(page, button(page, '[ LOAD DIALOGUE (.npd) ]'), text);
  await expect(editorTitle(page)).toHaveText(`Node: ${rootId}`, { timeout: 60_000 });
}

const jumpButtons = (page: Page) => page.getByRole('button', { name: /^JUMP TO: / });
const linkButton = (page: Page) => button(page, 'Link Response');
const linkField = (page: Page) => page.getByRole('combobox', { name: 'Link Response to node' });
const linkList = (page: Page) => page.getByRole('listbox', { name: 'Link Response to node' });
const findField = (page: Page) => page.getByRole('combobox', { name: 'Find node' });
const findList = (page: Page) => page.getByRole('listbox', { name: 'Find node' });
const renameButton = (page: Page) => page.getByRole('button', { name: 'Rename Node' });
const renameField = (page: Page) => page.getByLabel('New node name');
const detailsButton = (page: Page) => button(page, '[ Edit Details ]');

async function expectOptions(list: Locator, ids: string[]) {
  await expect(list.locator('.node-picker-id')).toHaveText(ids);
}

/** The option the field names as active. */
async function activeOption(page: Page, field: Locator): Promise<string> {
  const id = await field.getAttribute('aria-activedescendant');
  return (await page.locator(`[id="${id}"] .node-picker-id`).textContent()) ?? '';
}

async function jumpTo(page: Page, target: string) {
  await page
    .getByRole('button', { name: `JUMP TO: ${target}`, exact: true })
    .first()
    .click();
  await expect(editorTitle(page)).toHaveText(`Node: ${target}`);
}

// Contrast findings are the palette's and are reported by the accessibility spec.
function seriousFindings(findings: Finding[]): Finding[] {
  return findings.filter(
    (finding) =>
      finding.id !== 'color-contrast' &&
      (finding.impact === 'serious' || finding.impact === 'critical'),
  );
}

test.describe('Link Response', () => {
  test('by mouse: the list shows every node, a click adds a response to it and no node', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await jumpTo(page, 'ask');
    // Beside "Add Response", after it.
    const buttons = page
      .locator('.dialogue-editor > .editor-section')
      .last()
      .locator(':scope > button');
    await expect(buttons).toHaveText(['Add Response', 'Link Response']);
    await linkButton(page).click();
    await expect(linkField(page)).toBeFocused();
    await expect(linkButton(page)).toHaveAttribute('aria-expanded', 'true');
    await expectOptions(linkList(page), ['start', 'ask', 'leave', 'gate_open', 'gate_shut']);
    await linkList(page)
      .getByRole('option', { name: /gate_open/ })
      .click();

    await expect(linkField(page)).toHaveCount(0);
    // The keyboard goes on in the new response's text.
    await expect(page.getByPlaceholder('Player Text')).toBeFocused();
    await expect(jumpButtons(page)).toHaveText(['JUMP TO: gate_open']);
    await expect(page.getByPlaceholder('Player Text')).toHaveValue('New player response...');
    await expect(sidebarValue(page, 'Nodes')).toHaveText('5');
    // The chart draws the new curve to the box already placed, which now has a column.
    await expect(flowBox(page, 'gate_open')).toBeVisible();
    await jumpTo(page, 'gate_open');
  });

  test('by keyboard: typing filters by id and line, arrows move, Enter links, Escape closes', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await linkButton(page).focus();
    await page.keyboard.press('Enter');
    await expect(linkField(page)).toBeFocused();

    // By a word of the line, in any case.
    await page.keyboard.type('CREAKS');
    await expectOptions(linkList(page), ['gate_open']);
    await expect(page.getByRole('status')).toHaveText('1 of 5 nodes');
    // By the id: the matching id first, lines after.
    await linkField(page).fill('gate');
    await expectOptions(linkList(page), ['gate_open', 'gate_shut']);
    expect(await activeOption(page, linkField(page))).toBe('gate_open');
    await page.keyboard.press('ArrowDown');
    expect(await activeOption(page, linkField(page))).toBe('gate_shut');
    await expect(linkList(page).getByRole('option', { selected: true })).toContainText('gate_shut');
    await page.keyboard.press('Enter');
    await expect(page.getByPlaceholder('Player Text').last()).toBeFocused();
    await expect(jumpButtons(page)).toHaveText([
      'JUMP TO: ask',
      'JUMP TO: leave',
      'JUMP TO: gate_shut',
    ]);

    // Escape closes and adds nothing.
    await linkButton(page).focus();
    await page.keyboard.press('Enter');
    await expect(linkField(page)).toBeFocused();
    await page.keyboard.type('nothing like this');
    await expect(page.getByText('No node matches.')).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(linkField(page)).toHaveCount(0);
    await expect(linkButton(page)).toBeFocused();
    await expect(jumpButtons(page)).toHaveCount(3);
  });
});

test.describe('Edit Details', () => {
  test('by mouse: saving sets the speaker and the place in every view', async ({ page }) => {
    await openNewDialogue(page);
    await detailsButton(page).click();
    await expect(page.getByLabel('NPC Name', { exact: true })).toBeFocused();
    await expect(page.getByLabel('NPC Name', { exact: true })).toHaveValue('Narrator');
    await expect(page.getByLabel('Location', { exact: true })).toHaveValue('');
    await page.getByLabel('NPC Name', { exact: true }).fill('Captain Vell');
    await page.getByLabel('Location', { exact: true }).fill('Ash Gate');
    await button(page, 'Save').click();

    await expect(detailsButton(page)).toBeFocused();
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('Captain Vell');
    await expect(sidebarValue(page, 'Location')).toHaveText('Ash Gate');
    await expect(page.getByText('SPEAKER: Captain Vell')).toBeVisible();
    await expect(flowBox(page, 'root')).toHaveAccessibleName(/^Captain Vell /);
    await expect(page.locator('.node-speaker')).toHaveText('Captain Vell');
    const exported = (await exportNow(page)).toString('utf-8');
    expect(exported).toContain('NPCName "Captain Vell"\nLocation "Ash Gate"\n\nNode "root"');

    await button(page, '[ Test Dialogue ]').click();
    await button(page, 'Start Test').click();
    await expect(page.locator('.player-view-npc-line .speaker')).toHaveText('Captain Vell:');
  });

  test('by keyboard: Enter saves, Escape leaves everything; empty values show the fallbacks', async ({
    page,
  }) => {
    await openNewDialogue(page);
    await detailsButton(page).focus();
    await page.keyboard.press('Enter');
    await expect(page.getByLabel('NPC Name', { exact: true })).toBeFocused();
    await page.keyboard.type(' of the Ash');
    await page.keyboard.press('Escape');
    await expect(page.locator('.details-form')).toHaveCount(0);
    await expect(detailsButton(page)).toBeFocused();
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('Narrator');

    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.keyboard.press('Enter');
    await expect(sidebarValue(page, 'NPC Name')).toHaveText('N/A');
    await expect(sidebarValue(page, 'Location')).toHaveText('N/A');
    await expect(page.getByText('SPEAKER: N/A')).toBeVisible();
    await expect(page.locator('.node-speaker')).toHaveText('???');
    // Emptied, the key stays in its place; the location, never set, is not added.
    const exported = (await exportNow(page)).toString('utf-8');
    expect(exported).toContain('*/\n\nNPCName ""\n\nNode "root"');
  });
});

test('an undo made while the details are open shows in the fields not typed in', async ({
  page,
}) => {
  await openNewDialogue(page);
  await detailsButton(page).click();
  await page.getByLabel('NPC Name', { exact: true }).fill('Captain Vell');
  await button(page, 'Save').click();
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('Captain Vell');

  await detailsButton(page).click();
  const name = page.getByLabel('NPC Name', { exact: true });
  const place = page.getByLabel('Location', { exact: true });
  await expect(name).toHaveValue('Captain Vell');
  await page.getByRole('button', { name: 'Undo', exact: true }).click();
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('Narrator');
  await expect(name).toHaveValue('Narrator');

  await place.fill('Ash Gate');
  await page.getByRole('button', { name: 'Redo', exact: true }).click();
  await expect(name).toHaveValue('Captain Vell');
  await expect(place).toHaveValue('Ash Gate');
  await button(page, 'Save').click();
  await expect(sidebarValue(page, 'NPC Name')).toHaveText('Captain Vell');
  await expect(sidebarValue(page, 'Location')).toHaveText('Ash Gate');
});

test.describe('Rename Node', () => {
  test('by keyboard: Enter renames the node, its links, the path and the chart', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await jumpTo(page, 'ask');
    await renameButton(page).focus();
    await page.keyboard.press('Enter');
    await expect(renameField(page)).toBeFocused();
    await expect(renameField(page)).toHaveValue('ask');
    // The old name is selected: typing replaces it.
    await page.keyboard.type('business');
    await page.keyboard.press('Enter');

    await expect(editorTitle(page)).toHaveText('Node: business');
    await expect(renameButton(page)).toBeFocused();
    await expect(renameField(page)).toHaveCount(0);
    await expect(flowBox(page, 'business')).toBeVisible();
    await expect(flowBox(page, 'ask')).toHaveCount(0);
    // The back step walks the renamed path.
    await page.getByRole('button', { name: 'Back', exact: true }).click();
    await expect(editorTitle(page)).toHaveText('Node: start');
    await expect(jumpButtons(page)).toHaveText(['JUMP TO: business', 'JUMP TO: leave']);
  });

  test('by mouse: the root renamed is still the root after export and load', async ({ page }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await renameButton(page).click();
    await renameField(page).fill('  Gatehouse  ');
    await button(page, 'Save').click();
    await expect(editorTitle(page)).toHaveText('Node: Gatehouse');
    const exported = await exportNow(page);
    await pickFile(page, button(page, '[ Load .npd ]'), exported);
    await expect(editorTitle(page)).toHaveText('Node: Gatehouse');
    expect((await exportNow(page)).equals(exported)).toBe(true);
  });

  const refusals: [string, string][] = [
    ['', 'A node name cannot be empty.'],
    ['leave', 'The name "leave" is already used by another node.'],
    ['say "hi"', 'A node name cannot hold a double quote (").'],
    ['a/*b', 'A node name cannot hold "/*": the script reads it as a comment.'],
    ['my_notes', 'A node name cannot end in "notes": the script would read links to it wrongly.'],
  ];
  test('refused names keep the field open with the reason, and Escape changes nothing', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await jumpTo(page, 'ask');
    await renameButton(page).click();
    for (const [name, message] of refusals) {
      await renameField(page).fill(name);
      await renameField(page).press('Enter');
      await expect(page.getByRole('alert')).toHaveText(message);
      await expect(renameField(page)).toBeFocused();
      await expect(renameField(page)).toHaveAttribute('aria-invalid', 'true');
      await expect(editorTitle(page)).toHaveText('Node: ask');
    }
    await page.keyboard.press('Escape');
    await expect(renameField(page)).toHaveCount(0);
    await expect(renameButton(page)).toBeFocused();
    await expect(editorTitle(page)).toHaveText('Node: ask');
    await expect(flowBox(page, 'ask')).toBeVisible();
  });
});

test.describe('Find a node', () => {
  test('by keyboard: Ctrl+K, a word of the line, Enter makes it current as a click does', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    await page.getByLabel('NPC Line').focus();
    await page.keyboard.press('Control+k');
    await expect(findField(page)).toBeFocused();
    await expect(page.getByRole('dialog', { name: 'Find Node' })).toBeVisible();
    await page.keyboard.type('stays');
    await expectOptions(findList(page), ['gate_shut']);
    await page.keyboard.press('Enter');

    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(editorTitle(page)).toHaveText('Node: gate_shut');
    await expect(page.getByLabel('NPC Line')).toBeFocused();
    await expect(flowBox(page, 'gate_shut')).toHaveCount(0); // unreachable nodes have no box
    // The path grew by one step, as after a click on a box.
    await page.getByRole('button', { name: 'Back', exact: true }).click();
    await expect(editorTitle(page)).toHaveText('Node: start');

    await page.keyboard.press('Control+k');
    await page.keyboard.type('gate');
    await page.keyboard.press('Escape');
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(editorTitle(page)).toHaveText('Node: start');
  });

  test('by mouse: the chart heading\'s "[ FIND ]" opens it, a click on a match picks it', async ({
    page,
  }) => {
    await loadScript(page, GATE_SCRIPT, 'start');
    const find = button(page, '[ FIND ]');
    // In the chart's heading row.
    const heading = await page.locator('.visualizer-wrapper h3').boundingBox();
    const place = await find.boundingBox();
    expect(place!.y).toBeGreaterThanOrEqual(heading!.y);
    expect(place!.y + place!.height).toBeLessThanOrEqual(heading!.y + heading!.height);
    await find.click();
    await expect(findField(page)).toBeFocused();
    await page.keyboard.type('leave');
    await findList(page).getByRole('option', { name: /leave/ }).click();
    await expect(editorTitle(page)).toHaveText('Node: leave');
    await expect(find).toBeFocused();
    await expect(flowBox(page, 'leave')).toHaveAttribute('aria-current', 'true');

    // It opens at the top of the editor panel, beside the chart, and "[ Cancel ]" closes it.
    await find.click();
    const box = (await page.getByRole('dialog', { name: 'Find Node' }).boundingBox())!;
    const chartPanel = (await page.locator('.visualizer-wrapper').boundingBox())!;
    expect(box.x + box.width).toBeLessThanOrEqual(chartPanel.x);
    await button(page, '[ Cancel ]').click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(find).toBeFocused();
    await expect(editorTitle(page)).toHaveText('Node: leave');
  });
});

test.describe('accessibility of the new controls', () => {
  test.use({ reducedMotion: 'reduce' });

  test('axe-core finds nothing serious in the lists, the rename field and the details form', async ({
    page,
  }) => {
    test.slow();
    await loadScript(page, GATE_SCRIPT, 'start');
    await linkButton(page).click();
    await linkField(page).fill('gate');
    expect(seriousFindings((await runAxe(page, '.dialogue-editor')).violations)).toEqual([]);
    await page.keyboard.press('Escape');

    await renameButton(page).click();
    await renameField(page).fill('');
    await renameField(page).press('Enter');
    expect(seriousFindings((await runAxe(page, '.editor-header')).violations)).toEqual([]);
    await page.keyboard.press('Escape');

    await detailsButton(page).click();
    expect(seriousFindings((await runAxe(page, '.sidebar')).violations)).toEqual([]);
    await page.keyboard.press('Escape');

    await page.keyboard.press('Control+k');
    expect(seriousFindings((await runAxe(page)).violations)).toEqual([]);
  });
});

/**
 * 20,000 nodes: a root with 19 chains of ~1,050 nodes, and a hub that 1,000 of them link to.
 * Every line has a word of its own ("w<number>") so one node can be found by its line.
 */
function largeDocument(): DialogueFile {
  const size = 20_000;
  const chains = 19;
  const option = (id: string, linkto: string) => ({
    id,
    playertext: `To ${linkto}`,
    linkto,
    intcheck: 4,
    reaction: 'REACTION_NEUTRAL',
    notes: '',
  });
  const nodes = Array.from({ length: size - 1 }, (_, i) => {
    const targets =
      i === 0 ? Array.from({ length: chains }, (_, c) => `n${c + 1}`) : [`n${i + chains}`];
    const options = targets
      .filter((target) => Number(target.slice(1)) < size - 1)
      .map((target, k) => option(`o${i}_${k}`, target));
    if (i > 0 && i <= 1000) options.push(option(`h${i}`, 'hub'));
    return {
      id: `n${i}`,
      line: `Line w${i}: ash drifts over the road.`,
      notes: '',
      is_wtg: false,
      options,
    };
  });
  nodes.push({ id: 'hub', line: 'All roads meet here.', notes: '', is_wtg: false, options: [] });
  return {
    metadata: KeyedMap.from([['NPCName', 'Warden']]),
    tree: KeyedMap.from(nodes.map((node) => [node.id, node] as const)),
    rootId: 'n0',
  };
}

test('at 20,000 nodes the lists narrow, link and find, and a hub with 1,000 links is renamed', async ({
  page,
}) => {
  // Reading and drawing 20,000 nodes in a software-rendered browser takes a while.
  test.setTimeout(300_000);
  await loadScript(page, writeDialogueScript(largeDocument()), 'n0');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('20000');

  await page.keyboard.press('Control+k');
  await expect(page.getByRole('status')).toHaveText('20,000 nodes');
  // Only the rows in sight are made.
  expect(await findList(page).getByRole('option').count()).toBeLessThan(40);
  await page.keyboard.type('w1234:');
  await expectOptions(findList(page), ['n1234']);
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).toHaveText('Node: n1234');

  await linkButton(page).click();
  await page.keyboard.type('n1999');
  // The id itself first, then the ids that begin with it.
  await expect(page.getByRole('status')).toHaveText('10 of 20,000 nodes');
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowDown');
  expect(await activeOption(page, linkField(page))).toBe('n19992');
  await page.keyboard.press('Enter');
  await expect(jumpButtons(page).last()).toHaveText('JUMP TO: n19992');

  // The hub, reached by the find box, renamed: every one of its 1,000 links follows.
  await page.keyboard.press('Control+k');
  await page.keyboard.type('hub');
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).toHaveText('Node: hub');
  await renameButton(page).click();
  await renameField(page).fill('crossroads');
  await renameField(page).press('Enter');
  await expect(editorTitle(page)).toHaveText('Node: crossroads');
  for (const linker of ['n1', 'n500', 'n1000']) {
    await page.keyboard.press('Control+k');
    await page.keyboard.type(linker);
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText(`Node: ${linker}`);
    await expect(jumpButtons(page).last()).toHaveText('JUMP TO: crossroads');
  }
});

test("a writer's day at 800 x 600: branches, shared endings, names, a test and a clean export", async ({
  page,
}) => {
  test.slow();
  expect(page.viewportSize()).toEqual({ width: 800, height: 600 });
  await openNewDialogue(page);
  await page.getByLabel('NPC Line').fill('Halt! Who goes there?');
  // Three branches from the root, by mouse.
  for (let i = 0; i < 3; i++) await button(page, 'Add Response').click();
  const texts = ['A traveller.', 'A merchant.', 'Nobody.'];
  for (const [i, text] of texts.entries()) {
    await page.getByPlaceholder('Player Text').nth(i).fill(text);
  }
  const branchIds = (await jumpButtons(page).allTextContents()).map((t) => t.slice(9));

  // The first branch gets the two endings; the others are joined to them with Link Response.
  await jumpTo(page, branchIds[0]!);
  await page.getByLabel('NPC Line').fill('State your business.');
  await button(page, 'Add Response').click();
  await button(page, 'Add Response').click();
  const [openId, shutId] = (await jumpButtons(page).allTextContents()).map((t) => t.slice(9));
  await jumpTo(page, openId!);
  await page.getByLabel('NPC Line').fill('The gate creaks open.');
  await page.getByRole('button', { name: 'Back', exact: true }).click();
  await jumpTo(page, shutId!);
  await page.getByLabel('NPC Line').fill('Begone, and do not come back.');
  await page.getByRole('button', { name: 'Back', exact: true }).click();
  await page.getByRole('button', { name: 'Back', exact: true }).click();
  const joins: [string, string, string][] = [
    [branchIds[1]!, openId!, 'creaks'],
    [branchIds[2]!, shutId!, 'begone'],
  ];
  for (const [branch, ending, word] of joins) {
    await jumpTo(page, branch);
    await page
      .getByLabel('NPC Line')
      .fill(`The ${branch === branchIds[1] ? 'merchant' : 'stranger'}.`);
    // By keyboard: the list, a word of the ending's line, Enter.
    await linkButton(page).focus();
    await page.keyboard.press('Enter');
    await page.keyboard.type(word);
    await page.keyboard.press('Enter');
    await expect(jumpButtons(page)).toHaveText([`JUMP TO: ${ending}`]);
    await page.getByRole('button', { name: 'Back', exact: true }).click();
  }
  await expect(sidebarValue(page, 'Nodes')).toHaveText('6');

  // Speaker and place.
  await detailsButton(page).click();
  await page.getByLabel('NPC Name', { exact: true }).fill('Sergeant Vell');
  await page.getByLabel('Location', { exact: true }).fill('Ash Gate');
  await page.keyboard.press('Enter');
  await expect(sidebarValue(page, 'Location')).toHaveText('Ash Gate');

  // Readable names: the root and the two endings.
  const rename = async (to: string) => {
    await renameButton(page).click();
    await renameField(page).fill(to);
    await page.keyboard.press('Enter');
    await expect(editorTitle(page)).toHaveText(`Node: ${to}`);
  };
  await rename('gate_start');
  await jumpTo(page, branchIds[0]!);
  await jumpTo(page, openId!);
  await rename('ending_open');
  await page.getByRole('button', { name: 'Back', exact: true }).click();
  await jumpTo(page, shutId!);
  await rename('ending_shut');

  // Find a node by a word of its line.
  await page.keyboard.press('Control+k');
  await page.keyboard.type('merchant');
  await page.keyboard.press('Enter');
  await expect(editorTitle(page)).toHaveText(`Node: ${branchIds[1]}`);
  await expect(jumpButtons(page)).toHaveText(['JUMP TO: ending_open']);

  // Play it through a shared ending.
  await button(page, '[ Test Dialogue ]').click();
  await expect(page.locator('.node-list-item.selected span')).toHaveText('gate_start');
  await button(page, 'Start Test').click();
  await expect(page.locator('.player-view-npc-line .speaker')).toHaveText('Sergeant Vell:');
  await page.getByRole('button', { name: '2. A merchant.' }).click();
  await page.getByRole('button', { name: '1. New player response...' }).click();
  await expect(page.locator('.player-view-npc-line .line')).toHaveText('The gate creaks open.');
  await expect(page.getByText('-- End of Conversation --')).toBeVisible();
  await button(page, 'Exit Test Mode').click();
  await expect(editorTitle(page)).toHaveText('Node: ending_open');

  // Export, load the export, export again: the same bytes.
  const first = await exportNow(page);
  const text = first.toString('utf-8');
  expect(text).toContain('NPCName "Sergeant Vell"\nLocation "Ash Gate"\n');
  expect(text).not.toContain('npd-exact');
  expect(text.match(/linkto "ending_open"/g)).toHaveLength(2);
  await pickFile(page, button(page, '[ Load .npd ]'), first);
  await expect(editorTitle(page)).toHaveText('Node: gate_start');
  await expect(sidebarValue(page, 'Nodes')).toHaveText('6');
  expect((await exportNow(page)).equals(first)).toBe(true);
});
