// The bundled kvx-npd, run as a pipeline runs it: a child process on fixture files.
// KVX_NPD_NODE names another Node.js to run it with (such as Debian 12's 18).
import { execFileSync, spawnSync } from 'node:child_process';
import {
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
  copyFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { version } from '../../package.json';
import { generateDialogue } from '../../bench/documentInputs.ts';
import {
  decodeFileBytes,
  dialogueStats,
  findProblemsAfresh,
  parseDialogueScript,
  writeDialogueScript,
} from '../document/index.ts';
import { COMMANDS } from './commands.ts';

const ROOT = resolve(import.meta.dirname, '../..');
const FIXTURES = join(ROOT, 'tests/fixtures/scripts');
const fixture = (name: string) => join(FIXTURES, name);
const NODE = process.env.KVX_NPD_NODE ?? process.execPath;

let work: string;
let tool: string;

beforeAll(() => {
  work = mkdtempSync(join(tmpdir(), 'kvx-npd-test-'));
  tool = join(work, 'bin', 'kvx-npd');
  execFileSync(process.execPath, [join(ROOT, 'scripts/build-cli.mjs'), tool], { stdio: 'pipe' });
}, 60_000);

afterAll(() => rmSync(work, { recursive: true, force: true }));

function run(...args: string[]) {
  const result = spawnSync(NODE, [tool, ...args], { encoding: 'utf8', cwd: work });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

/** What the page makes of a file: its reader, as a picked file is read. */
function pageRead(path: string) {
  return parseDialogueScript(decodeFileBytes(readFileSync(path)), { warn: () => {} });
}

/** A folder of scripts besides the fixtures: generated large ones and one with quotes. */
function generatedScripts(): string[] {
  const folder = join(work, 'generated');
  rmSync(folder, { recursive: true, force: true });
  execFileSync('mkdir', ['-p', folder]);
  return [
    ['generated-300.npd', generateDialogue(300, 7)],
    ['generated-quoted.npd', generateDialogue(120, 3, true)],
  ].map(([name, file]) => {
    const path = join(folder, name as string);
    writeFileSync(path, writeDialogueScript(file as ReturnType<typeof generateDialogue>));
    return path;
  });
}

const SCRIPTS = ['every-problem.npd', 'clean.npd', 'hand-written.npd'].map(fixture);

describe('kvx-npd check', () => {
  it('names every problem of the crafted script as FILE:NODE: kind: message, and exits 1', () => {
    const path = fixture('every-problem.npd');
    const { status, stdout, stderr } = run('check', path);
    expect(stderr).toBe('');
    expect(status).toBe(1);
    expect(stdout.split('\n').filter(Boolean)).toEqual([
      `${path}:root: missing-node: Response 2 leads to "ghost", a node the script never defines.`,
      `${path}:root: unwritten-response: Response 3 still reads "New player response...".`,
      `${path}:root: duplicate-response: Response 4 repeats the player text of response 1.`,
      `${path}:gate: unwritten-line: The NPC line still reads "...".`,
      `${path}:gate: no-int-check: Response 1 has no intelligence check value.`,
      `${path}:loop: no-way-out: Every response leads back to this node: the conversation cannot leave it.`,
      `${path}:attic: unreachable: No path from the root reaches this node.`,
    ]);
  });

  it('is silent and exits 0 on clean scripts', () => {
    expect(run('check', fixture('clean.npd'), fixture('hand-written.npd'))).toEqual({
      status: 0,
      stdout: '',
      stderr: '',
    });
  });

  it('exits 2 when one file cannot be read, still checking the others', () => {
    const { status, stdout, stderr } = run(
      'check',
      fixture('clean.npd'),
      'missing.npd',
      SCRIPTS[0]!,
    );
    expect(status).toBe(2);
    expect(stderr).toBe('kvx-npd: missing.npd: no such file\n');
    expect(stdout).toContain(':attic: unreachable:');
  });

  it('--json: one valid object per file, with every problem', () => {
    const { status, stdout } = run('check', '--json', ...SCRIPTS);
    expect(status).toBe(1);
    const objects = stdout
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line) as { file: string; problems: unknown[] });
    expect(objects.map((object) => object.file)).toEqual(SCRIPTS);
    expect(objects[0]?.problems).toHaveLength(7);
    expect(objects[0]?.problems[0]).toEqual({
      kind: 'missing-node',
      node: 'root',
      response: 1,
      message: 'Response 2 leads to "ghost", a node the script never defines.',
    });
    expect(objects[1]?.problems).toEqual([]);
  });

  it('--json: a file that cannot be read is an object with its error, and exits 2', () => {
    const { status, stdout, stderr } = run('check', '--json', 'missing.npd');
    expect(status).toBe(2);
    expect(JSON.parse(stdout)).toEqual({ file: 'missing.npd', error: 'missing.npd: no such file' });
    expect(stderr).toBe('kvx-npd: missing.npd: no such file\n');
  });
});

describe('the page and the command line agree', () => {
  it('on the problems of every fixture and generated script', () => {
    const paths = [...SCRIPTS, ...generatedScripts()];
    const table = paths.map((path) => {
      const { stdout } = run('check', '--json', path);
      const cli = (
        JSON.parse(stdout) as { problems: { kind: string; node: string; response?: number }[] }
      ).problems;
      const page = findProblemsAfresh(pageRead(path)).map((problem) => ({
        kind: problem.kind,
        node: problem.nodeId,
        ...(problem.responseIndex === undefined ? {} : { response: problem.responseIndex }),
        message: problem.message,
      }));
      return { path, cli, page };
    });
    for (const { cli, page } of table) expect(cli).toEqual(page);
    // The generated scripts hold problems too, so the table compares more than empty lists.
    expect(table.filter(({ page }) => page.length > 0).length).toBeGreaterThan(2);
  });

  it('on the statistics (stats --json)', () => {
    for (const path of SCRIPTS) {
      const { status, stdout } = run('stats', '--json', path);
      expect(status).toBe(0);
      expect(JSON.parse(stdout)).toEqual({ file: path, ...dialogueStats(pageRead(path)) });
    }
  });

  it("on the written form: format's output is byte for byte the page's export", () => {
    for (const path of [...SCRIPTS, ...generatedScripts()]) {
      const result = spawnSync(NODE, [tool, 'format', path], { cwd: work });
      expect(result.status).toBe(0);
      expect(Buffer.compare(result.stdout, Buffer.from(writeDialogueScript(pageRead(path))))).toBe(
        0,
      );
    }
  });
});

describe('kvx-npd format', () => {
  it('--check exits 0 on a script in the written form and 1, naming it, on one that is not', () => {
    expect(run('format', '--check', fixture('clean.npd')).status).toBe(0);
    const other = run('format', '--check', fixture('clean.npd'), fixture('hand-written.npd'));
    expect(other.status).toBe(1);
    expect(other.stdout).toBe(
      `${fixture('hand-written.npd')}: not in the form the editor writes\n`,
    );
  });

  it('-o writes a new file and never over an existing one; --in-place rewrites the script', () => {
    const out = join(work, 'formatted.npd');
    rmSync(out, { force: true });
    expect(run('format', fixture('hand-written.npd'), '-o', out).status).toBe(0);
    expect(run('format', '--check', out).status).toBe(0);
    writeFileSync(out, 'keep me');
    const again = run('format', fixture('hand-written.npd'), '-o', out);
    expect(again.status).toBe(2);
    expect(again.stderr).toMatch(/formatted\.npd: already exists/);
    expect(readFileSync(out, 'utf8')).toBe('keep me');

    const script = join(work, 'in-place.npd');
    copyFileSync(fixture('hand-written.npd'), script);
    expect(run('format', '--in-place', script).status).toBe(0);
    expect(run('format', '--check', script).status).toBe(0);
    expect(readdirSync(work).filter((name) => name.endsWith('.tmp'))).toEqual([]);
  });
});

describe('files that are no script', () => {
  const binary = join(ROOT, 'icons/32x32.png');
  const empty = fixture('empty.npd');
  const cases: [string, string, string][] = [
    [
      'a binary file',
      binary,
      `kvx-npd: ${binary}: Invalid or empty NPD file: No valid root node found.\n`,
    ],
    [
      'an empty file',
      empty,
      `kvx-npd: ${empty}: Invalid or empty NPD file: No valid root node found.\n`,
    ],
    ['a missing file', 'nowhere.npd', 'kvx-npd: nowhere.npd: no such file\n'],
    ['a folder', FIXTURES, `kvx-npd: ${FIXTURES}: is a directory\n`],
  ];
  it.each(cases)('%s: exit 2, a clear message, nothing written', (_name, path, message) => {
    const out = join(work, 'never.npd');
    for (const args of [
      ['check'],
      ['stats'],
      ['json'],
      ['format'],
      ['format', '--check'],
      ['format', '-o', out],
    ]) {
      const before = readdirSync(work).sort();
      expect(run(...args, path)).toEqual({ status: 2, stdout: '', stderr: message });
      expect(readdirSync(work).sort()).toEqual(before);
    }
  });
});

describe('kvx-npd json', () => {
  it('gives the metadata, the root and the nodes in walk order with their responses', () => {
    const { status, stdout } = run('json', fixture('every-problem.npd'));
    expect(status).toBe(0);
    const document = JSON.parse(stdout);
    expect(document.metadata).toEqual({ NPCName: 'Gate Guard', Location: 'North Gate' });
    expect(document.rootId).toBe('root');
    expect(document.nodes.map((node: { id: string }) => node.id)).toEqual([
      'root',
      'gate',
      'loop',
      'attic',
      'ghost',
    ]);
    expect(document.nodes[1]).toEqual({
      id: 'gate',
      line: '...',
      notes: '',
      is_wtg: false,
      options: [
        {
          playertext: 'Open up.',
          linkto: 'loop',
          intcheck: null,
          reaction: 'REACTION_NEUTRAL',
          notes: '',
        },
      ],
    });
  });
});

describe('the command line itself', () => {
  it('--help lists every command; --version gives the version', () => {
    const help = run('--help');
    expect(help.status).toBe(0);
    for (const command of COMMANDS) expect(help.stdout).toContain(command.usage);
    expect(run('--version')).toEqual({ status: 0, stdout: `kvx-npd ${version}\n`, stderr: '' });
    expect(run('check', '--help')).toMatchObject({
      status: 0,
      stdout: expect.stringMatching(/^Usage: kvx-npd check/),
    });
  });

  it.each([
    [
      ['check', '--fast', 'a.npd'],
      /^kvx-npd check: Unknown option '--fast'.*\nUsage: kvx-npd check \[--json\] FILE\.\.\.\n$/s,
    ],
    [['check'], /^kvx-npd check: no file given\nUsage: /],
    [['stats', 'a.npd', 'b.npd'], /^kvx-npd stats: give one file\nUsage: /],
    [['format', '-o'], /^kvx-npd format: Option '-o, --output <value>' argument missing\nUsage: /],
    [
      ['format', '--in-place', '--check', 'a.npd'],
      /^kvx-npd format: -o, --in-place and --check go one at a time\n/,
    ],
    [['format', 'a.npd', 'b.npd'], /^kvx-npd format: give one file, or --in-place or --check\n/],
    [['lint', 'a.npd'], /^kvx-npd: unknown command or option 'lint'\nUsage: kvx-npd COMMAND/],
    [[], /^kvx-npd: no command given\nUsage: kvx-npd COMMAND/],
  ])('refuses %j with the usage on standard error, exit 2', (args, message) => {
    const { status, stdout, stderr } = run(...args);
    expect(status).toBe(2);
    expect(stdout).toBe('');
    expect(stderr).toMatch(message);
  });
});

describe('in a pipe', () => {
  it('a reader that stops early ends the output quietly; the status stays the check’s', () => {
    // Thousands of problems: far more output than the pipe holds once the reader has gone.
    const large = join(work, 'large.npd');
    writeFileSync(large, writeDialogueScript(generateDialogue(20_000, 5)));
    const result = spawnSync(
      'bash',
      ['-o', 'pipefail', '-c', '"$0" "$1" check "$2" | head -n 1', NODE, tool, large],
      { encoding: 'utf8' },
    );
    expect(result.stderr).toBe('');
    expect(result.stdout.split('\n').filter(Boolean)).toHaveLength(1);
    expect(result.status).toBe(1);
    rmSync(large);
  });
});
