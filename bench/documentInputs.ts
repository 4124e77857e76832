// Generated dialogue documents and hostile script texts for bench/document.ts.
import {
  KeyedMap,
  type DialogueFile,
  type DialogueNode,
  type DialogueOption,
} from '../ui/document/index.ts';

/** A small seeded generator (mulberry32), so every run measures the same texts. */
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = (
  'the ash road gate water ration scrap old world burned signal tower you we they ' +
  'never again maybe listen here quiet dust storm north market trade caravan raider ' +
  'doctor medicine fuel cell radio static night fire safe walls hungry children'
).split(' ');
const REACTIONS = ['REACTION_NEUTRAL', 'REACTION_HAPPY', 'REACTION_ANGRY', 'REACTION_AFRAID'];

function sentence(random: () => number, words: number): string {
  const parts: string[] = [];
  for (let i = 0; i < words; i++) parts.push(WORDS[Math.floor(random() * WORDS.length)] as string);
  const text = parts.join(' ');
  return text[0]?.toUpperCase() + text.slice(1) + '.';
}

/**
 * A conversation of `size` nodes with 0 to 4 responses each, ids like the editor's.
 * With `quoted`, every NPC line holds a double quote, so it needs the exact copy.
 */
export function generateDialogue(size: number, seed = 1, quoted = false): DialogueFile {
  const random = seededRandom(seed);
  const ids = Array.from({ length: size }, (_, i) =>
    i === 0 ? 'root' : `id_${1700000000000 + i}_${Math.floor(random() * 36 ** 7).toString(36)}`,
  );
  const nodes: [string, DialogueNode][] = ids.map((id, i) => {
    const options: DialogueOption[] = [];
    const count = Math.floor(random() * 5);
    for (let k = 0; k < count; k++) {
      options.push({
        id: `${id}_r${k}`,
        playertext: sentence(random, 3 + Math.floor(random() * 8)),
        linkto: ids[Math.min(size - 1, i + 1 + Math.floor(random() * 20))] as string,
        intcheck: Math.floor(random() * 10),
        reaction: REACTIONS[Math.floor(random() * REACTIONS.length)] as string,
        notes: random() < 0.3 ? sentence(random, 4) : '',
      });
    }
    const line = sentence(random, 6 + Math.floor(random() * 14));
    return [
      id,
      {
        id,
        line: quoted ? `"${line}" she says.` : line,
        notes: random() < 0.2 ? sentence(random, 5) : '',
        is_wtg: random() < 0.1,
        options,
      },
    ];
  });
  return {
    metadata: KeyedMap.from([
      ['NPCName', 'Warden Okafor'],
      ['Location', 'The Ash Gate'],
    ]),
    tree: KeyedMap.from(nodes),
    rootId: 'root',
  };
}

const OPTIONS_OPEN = 'Node "a"\n{\n      options {\n';

/** Texts of about `bytes` characters that try to make a reader go back over its input. */
export function hostileScripts(bytes: number): Record<string, string> {
  const fill = (prefix: string, unit: string, suffix = '') =>
    prefix +
    unit.repeat(Math.max(1, Math.floor((bytes - prefix.length - suffix.length) / unit.length))) +
    suffix;
  return {
    // The first "/*" never closes, so every later one stays in the text.
    'many "/*" without an end': fill('Node "a"\n{\n', 'NPCText "a /* b" /* c\n'),
    // Many short comments: the remover keeps a piece between each two.
    'many short comments': fill('Node "a"\n{\nNPCText "', 'x/**/', '"\n}\n'),
    // Thousands of keywords per line, none followed by a quoted value.
    'lines of "playertext" words, no quotes': fill(
      OPTIONS_OPEN,
      'playertext '.repeat(2000) + 'linkto\n',
    ),
    // One line of keyword soup with a single quote at its very end.
    'one 10 MB response line': fill(OPTIONS_OPEN, 'playertext linkto notes int= Reaction= ', '"\n'),
    // Lines whose quoted value is searched for but never found until the end.
    'unquoted notes lines': fill('Node "a"\n', 'notes and more notes\n', '"'),
    // No line end at all: one metadata line with an unclosed quoted value.
    'one 10 MB line, no line end': fill('NPCName "', 'word '),
  };
}
