import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import {
  clickButton,
  openStartPage,
  typeOver,
  waitForEditorAt,
  waitForText,
} from './support/page.ts';

// The string table and the voice script go out the way a script does, and a table comes in
// through the sidebar's own file input.

const STATUS = '.export-notice [role="status"]';

let app: AutomatedApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

describe('the translation group in the real window', () => {
  test('saves both tables into the download folder, never over an earlier one, and loads a table back', async () => {
    app = await startAutomatedApp({ apiKey: '' });
    const { home, session } = app;
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    await typeOver(session, '#line', '=Halt, "you"');

    await clickButton(session, '[ Export Strings ]');
    await waitForText(session, STATUS, `Saved dialogue-strings.csv in ${home.downloads}`);
    await clickButton(session, '[ Export Strings ]');
    await waitForText(session, STATUS, `Saved dialogue-strings (1).csv in ${home.downloads}`);
    await clickButton(session, '[ Export Voice Script ]');
    await waitForText(session, STATUS, `Saved dialogue-voice.csv in ${home.downloads}`);
    expect(readdirSync(home.downloads).sort()).toEqual([
      'dialogue-strings (1).csv',
      'dialogue-strings.csv',
      'dialogue-voice.csv',
    ]);
    const strings = readFileSync(join(home.downloads, 'dialogue-strings.csv'), 'utf8');
    expect(strings).toBe(
      '\ufeffid,kind,speaker,text,translation,notes,context,length\r\n' +
        `root,line,Narrator,"'=Halt, ""you""",,,,12\r\n`,
    );
    expect(readFileSync(join(home.downloads, 'dialogue-voice.csv'), 'utf8')).toBe(
      '\ufefffile,speaker,line,direction,words\r\n' +
        `Narrator_root,Narrator,"'=Halt, ""you""",,2\r\n`,
    );

    const table = join(home.home, 'fr.csv');
    writeFileSync(table, strings.replace(',,,,12', ',"Halte, toi",,,12'));
    await typeOver(session, '.translation-controls input[type="text"]', 'fr');
    await session.sendKeys(await session.find('.sidebar input[type="file"]'), table);
    await waitForText(session, '.translation-status', 'Translation "fr" loaded.');
    expect(await session.execute('return document.querySelector("#line").value;')).toBe(
      'Halte, toi',
    );
  });
});
