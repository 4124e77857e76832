import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { addResponse, updateNodeField, updateOptionField } from './edits.ts';
import { linkResponse, NEW_RESPONSE_TEXT } from './links.ts';
import type { DialogueFile, DialogueNode } from './model.ts';
import { PLACEHOLDER_LINE } from './placeholders.ts';
import {
  findProblems,
  findProblemsAfresh,
  findProblemsIfQuick,
  findProblemsInSteps,
  problemNodeIds,
  PROBLEM_KINDS,
  type Problem,
} from './problems.ts';
import { deleteNode, moveResponse, removeResponse } from './removal.ts';
import { renameNode } from './rename.ts';
import { parseDialogueScript, writeDialogueScript } from './script.ts';
import { fakeFile, fakeNode, fakeOption } from './testDocuments.ts';

const brief = (problems: readonly Problem[]) =>
  problems.map(({ kind, nodeId, responseIndex }) => [kind, nodeId, responseIndex]);

describe('findProblems', () => {
  const cases: [string, Parameters<typeof fakeFile>[0], unknown[]][] = [
    [
      'a finished conversation has none',
      [fakeNode('root', { options: [fakeOption({ linkto: 'end' })] }), fakeNode('end')],
      [],
    ],
    [
      'a response to a node the tree lacks',
      [fakeNode('root', { options: [fakeOption({ linkto: 'gone' })] })],
      [['missing-node', 'root', 0]],
    ],
    [
      'a node no path from the root reaches, however it links',
      [fakeNode('root'), fakeNode('lost', { options: [fakeOption({ linkto: 'root' })] })],
      [['unreachable', 'lost', undefined]],
    ],
    [
      'a line left as made, and an empty one',
      [
        fakeNode('root', {
          line: '...',
          options: [fakeOption({ linkto: 'b', playertext: 'Go on.' })],
        }),
        fakeNode('b', { line: '  ' }),
      ],
      [
        ['unwritten-line', 'root', undefined],
        ['unwritten-line', 'b', undefined],
      ],
    ],
    [
      'player texts left as made or empty, never also named as repeats',
      [
        fakeNode('root', {
          options: [
            fakeOption({ linkto: 'end', playertext: 'New player response...' }),
            fakeOption({ linkto: 'end', playertext: 'New player response...' }),
            fakeOption({ linkto: 'end', playertext: '' }),
          ],
        }),
        fakeNode('end'),
      ],
      [
        ['unwritten-response', 'root', 0],
        ['unwritten-response', 'root', 1],
        ['unwritten-response', 'root', 2],
      ],
    ],
    [
      'a response without an intelligence check value',
      [
        fakeNode('root', { options: [fakeOption({ linkto: 'end', intcheck: null })] }),
        fakeNode('end'),
      ],
      [['no-int-check', 'root', 0]],
    ],
    [
      'the same player text twice in one node, named at the repeat',
      [
        fakeNode('root', {
          options: [
            fakeOption({ linkto: 'end', playertext: 'Bye.' }),
            fakeOption({ linkto: 'end', playertext: 'Stay.' }),
            fakeOption({ linkto: 'end', playertext: ' Bye. ' }),
          ],
        }),
        fakeNode('end'),
      ],
      [['duplicate-response', 'root', 2]],
    ],
    [
      'the same text in two nodes is no repeat',
      [
        fakeNode('root', { options: [fakeOption({ linkto: 'end', playertext: 'Bye.' })] }),
        fakeNode('end', { options: [fakeOption({ linkto: 'root', playertext: 'Bye.' })] }),
      ],
      [],
    ],
    [
      'a node whose every response leads back to it',
      [
        fakeNode('root', { options: [fakeOption({ linkto: 'loop' })] }),
        fakeNode('loop', {
          options: [
            fakeOption({ linkto: 'loop', playertext: 'Again.' }),
            fakeOption({ linkto: 'loop', playertext: 'Once more.' }),
          ],
        }),
      ],
      [['no-way-out', 'loop', undefined]],
    ],
    [
      'one way out is enough',
      [
        fakeNode('root', {
          options: [
            fakeOption({ linkto: 'root', playertext: 'Again.' }),
            fakeOption({ linkto: 'end', playertext: 'Leave.' }),
          ],
        }),
        fakeNode('end'),
      ],
      [],
    ],
    [
      'a node with several problems: its own first, then by response',
      [
        fakeNode('root', { options: [fakeOption({ linkto: 'end' })] }),
        fakeNode('end'),
        fakeNode('lost', {
          line: '',
          options: [
            fakeOption({ linkto: 'end', intcheck: null, playertext: 'A.' }),
            fakeOption({ linkto: 'nowhere', playertext: '' }),
          ],
        }),
      ],
      [
        ['unreachable', 'lost', undefined],
        ['unwritten-line', 'lost', undefined],
        ['no-int-check', 'lost', 0],
        ['missing-node', 'lost', 1],
        ['unwritten-response', 'lost', 1],
      ],
    ],
  ];
  it.each(cases)('%s', (_name, nodes, expected) => {
    expect(brief(findProblems(fakeFile(nodes)))).toEqual(expected);
  });

  it('names the placeholders a load makes as missing nodes, at the responses that lead there', () => {
    const file = parseDialogueScript(
      'Node "root"\n{\nNPCText "Hi."\noptions {\n' +
        'int=4 Reaction=REACTION_NEUTRAL playertext "Ask." linkto "ghost"  notes ""\n' +
        'int=4 Reaction=REACTION_NEUTRAL playertext "Go." linkto "ghost"  notes ""\n}\n}\n',
      { warn: () => {} },
    );
    expect(brief(findProblems(file))).toEqual([
      ['missing-node', 'root', 0],
      ['missing-node', 'root', 1],
    ]);
    expect(findProblems(file)[0]?.message).toBe(
      'Response 1 leads to "ghost", a node the script never defines.',
    );
  });

  it('finds a response without a value after a save and a load ("NaN" in the text)', () => {
    const saved = writeDialogueScript(
      fakeFile([fakeNode('root', { options: [fakeOption({ linkto: 'root', intcheck: null })] })]),
    );
    expect(saved).toContain('int=NaN');
    expect(brief(findProblems(parseDialogueScript(saved)))).toEqual([
      ['no-way-out', 'root', undefined],
      ['no-int-check', 'root', 0],
    ]);
  });

  it('writes every message as one line that names the response from 1', () => {
    const file = fakeFile([
      fakeNode('root', {
        line: '...',
        options: [
          fakeOption({ linkto: 'root', playertext: 'x', intcheck: null }),
          fakeOption({ linkto: 'root', playertext: 'x' }),
          fakeOption({ linkto: 'gone', playertext: '' }),
        ],
      }),
      fakeNode('lost'),
    ]);
    const problems = findProblems(file);
    expect(new Set(problems.map((problem) => problem.kind))).toEqual(
      new Set(PROBLEM_KINDS.filter((kind) => kind !== 'no-way-out')),
    );
    for (const problem of problems) {
      expect(problem.message).not.toMatch(/\n/);
      if (problem.responseIndex !== undefined) {
        expect(problem.message).toContain(`esponse ${problem.responseIndex + 1} `);
      }
    }
  });
});

describe('after an edit', () => {
  const start = fakeFile([
    fakeNode('root', {
      options: [
        fakeOption({ linkto: 'a', playertext: 'To a.' }),
        fakeOption({ linkto: 'b', playertext: 'To b.' }),
      ],
    }),
    fakeNode('a', { line: '...' }),
    fakeNode('b', { options: [fakeOption({ linkto: 'b', playertext: 'Again.' })] }),
  ]);

  it('in steps, pauses over a large document and gives what a whole check gives', () => {
    const size = 3_000;
    const chain = fakeFile(
      Array.from({ length: size }, (_, i) =>
        fakeNode(`n${i}`, {
          line: i % 700 === 5 ? '...' : `Line ${i}.`,
          options: i + 1 < size ? [fakeOption({ linkto: `n${i + 1}`, playertext: 'On.' })] : [],
        }),
      ),
    );
    const steps = findProblemsInSteps(chain);
    let pauses = 0;
    let step = steps.next();
    for (; step.done !== true; step = steps.next()) pauses++;
    expect(pauses).toBeGreaterThan(2);
    expect(step.value).toEqual(findProblemsAfresh(chain));
    // Now known: the same list at once.
    expect(findProblemsIfQuick(chain)).toBe(step.value);
  });

  it('says at once after an edit it can follow, and leaves a whole walk to findProblems', () => {
    findProblems(start);
    const typed = updateNodeField(start, 'a', 'line', 'Welcome.');
    expect(findProblemsIfQuick(typed)).toEqual(findProblemsAfresh(typed));
    const other = fakeFile([fakeNode('root', { line: '...' })]);
    expect(findProblemsIfQuick(other)).toBeUndefined();
    expect(findProblemsIfQuick(renameNode(typed, 'b', 'c'))).toBeUndefined();
    // Once the whole walk is made, the same document is known at once.
    findProblems(other);
    expect(findProblemsIfQuick(other)).toBe(findProblems(other));
  });

  it('follows the edit at once: fixing a problem removes it, making one adds it', () => {
    expect(brief(findProblems(start))).toEqual([
      ['unwritten-line', 'a', undefined],
      ['no-way-out', 'b', undefined],
    ]);
    const fixed = updateNodeField(start, 'a', 'line', 'Welcome.');
    expect(brief(findProblems(fixed))).toEqual([['no-way-out', 'b', undefined]]);
    const added = addResponse(fixed, 'b', idMaker());
    expect(brief(findProblems(added))).toEqual([
      ['unwritten-response', 'b', 1],
      ['unwritten-line', 'id_1', undefined],
    ]);
  });

  it('keeps the problems of the nodes it did not touch, as the same values', () => {
    const before = findProblems(start);
    const edited = updateOptionField(
      start,
      'root',
      start.tree.get('root')!.options[0]!.id,
      'notes',
      'n',
    );
    const after = findProblems(edited);
    expect(after).toBe(before);
    const changed = updateNodeField(start, 'root', 'line', '');
    const withNew = findProblems(changed);
    expect(withNew).not.toBe(before);
    expect(withNew.slice(1)).toEqual(before);
    expect(withNew[1]).toBe(before[0]);
  });

  it('sees a link target turn into a node or back when only the target changed', () => {
    const file = fakeFile([fakeNode('root', { options: [fakeOption({ linkto: 'x' })] })]);
    expect(brief(findProblems(file))).toEqual([['missing-node', 'root', 0]]);
    const defined = { ...file, tree: file.tree.set('x', fakeNode('x')) };
    expect(findProblems(defined)).toEqual([]);
  });

  it('gives the chart one set of nodes per list', () => {
    const problems = findProblems(start);
    expect(problemNodeIds(problems)).toEqual(new Set(['a', 'b']));
    expect(problemNodeIds(problems)).toBe(problemNodeIds(findProblems(start)));
  });
});

function idMaker(prefix = 'id_') {
  let next = 0;
  return () => `${prefix}${++next}`;
}

describe('a node with very many responses', () => {
  it('names each repeat once, at the later place', () => {
    const texts = Array.from({ length: 40 }, (_, i) => `Answer ${i % 30}.`);
    const file = fakeFile([
      fakeNode('root', {
        options: texts.map((playertext) => fakeOption({ playertext, linkto: 'end' })),
      }),
      fakeNode('end'),
    ]);
    const repeats = findProblems(file).filter((problem) => problem.kind === 'duplicate-response');
    expect(repeats.map((problem) => problem.responseIndex)).toEqual(
      Array.from({ length: 10 }, (_, i) => 30 + i),
    );
    expect(repeats[0]?.message).toBe('Response 31 repeats the player text of response 1.');
  });
});

describe('following edits', () => {
  // Each step turns the document into another; an index picks among what is there.
  type Step = (file: DialogueFile, pick: number, history: readonly DialogueFile[]) => DialogueFile;
  const nodeAt = (file: DialogueFile, pick: number) => {
    const ids = file.tree.keys();
    return file.tree.get(ids[pick % ids.length] as string) as DialogueNode;
  };
  const lines = ['...', '', 'Hi.', PLACEHOLDER_LINE];
  const texts = [NEW_RESPONSE_TEXT, '', 'A.', 'B.'];
  const steps: Step[] = [
    (file, pick) => updateNodeField(file, nodeAt(file, pick).id, 'line', lines[pick % 4] as string),
    (file, pick) => addResponse(file, nodeAt(file, pick).id, idMaker(`n${pick}_`)),
    (file, pick) =>
      linkResponse(file, nodeAt(file, pick).id, nodeAt(file, pick >> 3).id, idMaker('o')),
    (file, pick) => {
      const node = nodeAt(file, pick);
      const option = node.options[pick % Math.max(1, node.options.length)];
      if (option === undefined) return file;
      const text = texts[pick % 4] as string;
      return updateOptionField(file, node.id, option.id, 'playertext', text);
    },
    (file, pick) => {
      const node = nodeAt(file, pick);
      const option = node.options[0];
      if (option === undefined) return file;
      return updateOptionField(file, node.id, option.id, 'intcheck', pick % 2 ? null : 4);
    },
    (file, pick) => {
      const node = nodeAt(file, pick);
      return updateNodeField(file, node.id, 'options', node.options.slice(0, -1));
    },
    (file, pick) => {
      const id = `ghost${pick % 3}`;
      return file.tree.has(id) ? file : { ...file, tree: file.tree.set(id, fakeNode(id)) };
    },
    (file, pick) => {
      const node = nodeAt(file, pick);
      const to = `renamed${pick}`;
      return file.tree.has(to) || node.id === file.rootId ? file : renameNode(file, node.id, to);
    },
    // Numeric ids walk first, by value, wherever they were stored.
    (file, pick) => {
      const id = String(pick % 7);
      return file.tree.has(id)
        ? file
        : { ...file, tree: file.tree.set(id, fakeNode(id, { line: '' })) };
    },
    (file, pick) => {
      const node = nodeAt(file, pick);
      const option = fakeOption({ linkto: String(pick % 7), playertext: `To ${pick % 7}.` });
      return updateNodeField(file, node.id, 'options', [...node.options, option]);
    },
    (file, pick) => {
      const node = nodeAt(file, pick);
      const option = node.options[pick % Math.max(1, node.options.length)];
      return option === undefined ? file : removeResponse(file, node.id, option.id);
    },
    (file, pick) => deleteNode(file, nodeAt(file, pick).id).file,
    (file, pick) => {
      const node = nodeAt(file, pick);
      const option = node.options[0];
      return option === undefined ? file : moveResponse(file, node.id, option.id, 1);
    },
    (_file, pick, history) => history[pick % history.length] as DialogueFile,
  ];

  it('gives after every edit what a check afresh gives', () => {
    const start = parseDialogueScript(
      'Node "root"\n{\nNPCText "Hi."\noptions {\n' +
        'int=4 Reaction=REACTION_NEUTRAL playertext "A." linkto "ghost0"  notes ""\n' +
        'int=4 Reaction=REACTION_NEUTRAL playertext "B." linkto "b"  notes ""\n}\n}\n' +
        'Node "b"\n{\nNPCText "..."\noptions {\n' +
        'int=4 Reaction=REACTION_NEUTRAL playertext "C." linkto "ghost1"  notes ""\n}\n}\n' +
        'Node "c"\n{\nNPCText "Alone."\n}\n',
      { warn: () => {} },
    );
    const step = fc.tuple(fc.nat(steps.length - 1), fc.nat(1000));
    fc.assert(
      fc.property(fc.array(step, { maxLength: 30 }), (plan) => {
        let file = start;
        const history = [file];
        expect(findProblems(file)).toEqual(findProblemsAfresh(file));
        for (const [which, pick] of plan) {
          file = (steps[which] as Step)(file, pick, history);
          history.push(file);
          expect(findProblems(file)).toEqual(findProblemsAfresh(file));
        }
      }),
      { numRuns: 500 },
    );
  });
});
