import { describe, expect, test } from 'vitest';
import {
  KeyedMap,
  newDefaultDialogue,
  type DialogueNode,
  type NodeMap,
} from '../document/index.ts';
import { historyText, suggestionPrompt } from './suggestionPrompt.ts';

const HEAD =
  'You are an expert dialogue writer for a post-apocalyptic RPG in the style of the Cinderwake games. The tone is often bleak, with dark humor, set in a retro-futuristic 1950s atomic-age world.\n';

function fakeNode(id: string, line: string): DialogueNode {
  return { id, line, notes: '', is_wtg: false, options: [] };
}

function treeOf(...nodes: DialogueNode[]): NodeMap {
  return KeyedMap.from(nodes.map((node) => [node.id, node] as const));
}

describe('suggestionPrompt', () => {
  test('the default document, byte for byte', () => {
    const file = newDefaultDialogue();
    expect(suggestionPrompt(file.tree, ['root'], 'Narrator')).toBe(
      HEAD +
        'Given the conversation history below, suggest a single, fitting line of dialogue for the character "Narrator".\n' +
        "Your response should be only the dialogue line itself. Do not include quotation marks or the speaker's name in your response.\n" +
        '\n' +
        'Conversation History:\n' +
        'Narrator: A new story begins...\n' +
        '\n' +
        '---\n' +
        'Suggested line for Narrator:',
    );
  });

  test('a path that comes back to a node lists it twice and skips a name with no node', () => {
    const tree = treeOf(
      fakeNode('root', 'Halt. State your business.'),
      fakeNode('2', 'The gate stays shut.\nGo home.'),
    );
    const prompt = suggestionPrompt(tree, ['root', '2', 'gone', 'root'], 'NPC');
    expect(prompt).toBe(
      HEAD +
        'Given the conversation history below, suggest a single, fitting line of dialogue for the character "NPC".\n' +
        "Your response should be only the dialogue line itself. Do not include quotation marks or the speaker's name in your response.\n" +
        '\n' +
        'Conversation History:\n' +
        'NPC: Halt. State your business.\n' +
        'NPC: The gate stays shut.\nGo home.\n' +
        'NPC: Halt. State your business.\n' +
        '\n' +
        '---\n' +
        'Suggested line for NPC:',
    );
  });
});

describe('historyText', () => {
  test.each([
    ['an empty path', [], ''],
    ['a path of names with no node', ['x', 'y'], ''],
    ['an empty line still gives its entry', ['blank'], 'Vera: \n'],
  ])('%s', (_name, history, text) => {
    const tree = treeOf(fakeNode('blank', ''));
    expect(historyText(tree, history, 'Vera')).toBe(text);
  });

  test('a name the key map orders specially is looked up by its own key', () => {
    const tree = treeOf(fakeNode('__proto__', 'odd'), fakeNode('constructor', 'odder'));
    expect(historyText(tree, ['__proto__', 'constructor', 'toString'], 'S')).toBe(
      'S: odd\nS: odder\n',
    );
  });
});
