// kvx-npd strings, translate and voice through the bundled program, as a pipeline runs them.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { parseDialogueScript, runSteps } from '../document/index.ts';
import { stringTableInSteps, voiceScriptInSteps } from '../strings/index.ts';

const ROOT = resolve(import.meta.dirname, '../..');
const NODE = process.env.KVX_NPD_NODE ?? process.execPath;

const SCRIPT = `NPCName "Mara"

Node "gate"
notes "tired"
is_wtg = false
{
NPCText "Halt, stranger."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "=Let me in" linkto "yard"  notes ""
              }
}

Node "yard"
notes ""
is_wtg = false
{
NPCText "Go on."
}
`;

let work: string;
let tool: string;
beforeAll(() => {
  work = mkdtempSync(join(tmpdir(), 'kvx-npd-strings-'));
  tool = join(work, 'bin', 'kvx-npd');
  execFileSync(process.execPath, [join(ROOT, 'scripts/build-cli.mjs'), tool], { stdio: 'pipe' });
  writeFileSync(join(work, 'gate.npd'), SCRIPT);
}, 60_000);
afterAll(() => rmSync(work, { recursive: true, force: true }));

function run(...args: string[]) {
  const result = spawnSync(NODE, [tool, ...args], { encoding: 'utf8', cwd: work });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

describe('kvx-npd strings, translate and voice', () => {
  it('write the tables the page downloads', () => {
    const file = parseDialogueScript(SCRIPT);
    expect(run('strings', 'gate.npd')).toEqual({
      status: 0,
      stdout: runSteps(stringTableInSteps(file)),
      stderr: '',
    });
    expect(run('voice', 'gate.npd')).toEqual({
      status: 0,
      stdout: runSteps(voiceScriptInSteps(file)),
      stderr: '',
    });
  });

  it('translate writes a new script from a table and names what the table lacks', () => {
    const table = run('strings', 'gate.npd').stdout.replace(
      'gate,line,Mara,"Halt, stranger.",',
      'gate,line,Mara,"Halt, stranger.","Halte, étranger.",',
    );
    writeFileSync(join(work, 'fr.csv'), table);
    const first = run('translate', 'gate.npd', 'fr.csv', '--language', 'fr', '-o', 'gate-fr.npd');
    expect(first).toEqual({
      status: 1,
      stdout: '',
      stderr: 'Translation "fr" loaded. Texts with no translation (2): gate#1, yard.\n',
    });
    const translated = parseDialogueScript(readFileSync(join(work, 'gate-fr.npd'), 'utf8'));
    expect(translated.tree.get('gate')?.line).toBe('Halte, étranger.');
    expect(translated.metadata.get('Language')).toBe('fr');

    const again = run('translate', 'gate.npd', 'fr.csv', '--language', 'fr', '-o', 'gate-fr.npd');
    expect(again.status).toBe(2);
    expect(again.stderr).toMatch(/^kvx-npd: gate-fr\.npd: already exists/);
  });

  it('list themselves in the help text', () => {
    const help = run('--help').stdout;
    expect(help).toContain('  strings FILE\n');
    expect(help).toContain('  translate FILE TABLE --language CODE -o OUT\n');
    expect(help).toContain('  voice FILE\n');
  });
});
