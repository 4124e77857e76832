import { expect, test } from 'vitest';
import { cleanReply } from './cleanReply.ts';

test.each([
  ['no reply', undefined, ''],
  ['the empty reply', '', ''],
  [
    'quoted sentence with spaces and a line break around it',
    '  \n"Get off my land."\n ',
    'Get off my land.',
  ],
  ['spaces inside the quotes stay', '" Well, well. "', ' Well, well. '],
  ['a single quotation mark', '"', ''],
  ['two quotation marks', '""', ''],
  ['white space only', ' \t\n\r\v\f', ''],
  ['only a leading quotation mark', '"Stay back.', 'Stay back.'],
  ['only a trailing quotation mark', 'Stay back."', 'Stay back.'],
  ['only one mark comes off each end', '""Twice""', '"Twice"'],
  ['ends are stripped once: space inside the marks stays', '" x "', ' x '],
  ['typographic quotation marks stay', '\u201cHello.\u201d', '\u201cHello.\u201d'],
  ['single quotation marks stay', "'Hello.'", "'Hello.'"],
  ['quotes in the middle stay', 'He said "run".', 'He said "run".'],
  [
    'every character of the white-space set comes off',
    '\u00a0\u1680\u2000\u2005\u200a\u2028\u2029\u202f\u205f\u3000\ufeffLine\u3000\ufeff\u00a0',
    'Line',
  ],
  ['zero-width space and U+180E are not white space here', '\u200bLine\u180e', '\u200bLine\u180e'],
  ['next line (U+0085) is not white space here', '\u0085Line', '\u0085Line'],
])('%s', (_name, reply, line) => {
  expect(cleanReply(reply)).toBe(line);
});
