import { Fragment, useDeferredValue } from 'react';
import { dialogueStats, type DialogueFile } from '../../document/index.ts';

interface Props {
  file: DialogueFile;
}

/** About how long reading takes: under a minute, minutes, or hours and minutes. */
export function readingTime(seconds: number): string {
  if (seconds < 60) return '< 1 min';
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes} min`;
  return `${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, '0')} min`;
}

const number = (value: number) => value.toLocaleString('en');

/**
 * The script's figures under the problems. They follow the document a moment after an edit
 * (a deferred rendering), so a structural edit of a large script never holds up the editor's
 * answer while they are counted again.
 */
export function ScriptFigures({ file }: Props) {
  const shown = useDeferredValue(file);
  const stats = dialogueStats(shown);
  const rows: [string, string][] = [
    ['NPC words', number(stats.lineWords)],
    ['Player words', number(stats.responseWords)],
    ['Reached', `${number(stats.reachedNodes)} of ${number(stats.nodes)}`],
    ['Responses', number(stats.responses)],
    ['Endings', number(stats.endings)],
    ['Longest path', `${number(stats.longestPath)} lines`],
    ['Reading time', readingTime(stats.readingSeconds)],
  ];
  return (
    <dl className="script-figures" aria-label="Script figures">
      {rows.map(([label, value]) => (
        <Fragment key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </Fragment>
      ))}
    </dl>
  );
}
