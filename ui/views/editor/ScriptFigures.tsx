import { Fragment, useEffect, useState } from 'react';
import { afterNextFrame } from '../../flow/index.ts';
import {
  dialogueStats,
  dialogueStatsInSteps,
  quickDialogueStats,
  runInSlices,
  whileWanted,
  type DialogueFile,
  type DialogueStats,
} from '../../document/index.ts';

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

const COUNT_AT_ONCE = 2_000;

/**
 * The figures of `file`: at once for a small script and after an edit of texts alone; after a
 * change of the links (a new response, a load) of a large one, counted after the next frame in
 * short slices (a click's effects run before its frame), the last figures standing meanwhile.
 */
function useStats(file: DialogueFile): DialogueStats | undefined {
  const now = file.tree.size <= COUNT_AT_ONCE ? dialogueStats(file) : quickDialogueStats(file);
  const needsCount = now === undefined;
  const [counted, setCounted] = useState<DialogueStats>();
  useEffect(() => {
    if (!needsCount) return;
    let wanted = true;
    const cancel = afterNextFrame(() => {
      const steps = whileWanted(dialogueStatsInSteps(file), () => wanted);
      void runInSlices(steps, { turn: 'figures' }).then((stats) => {
        if (wanted && stats !== undefined) setCounted(stats);
      });
    });
    return () => {
      wanted = false;
      cancel();
    };
  }, [file, needsCount]);
  return now ?? counted;
}

/** The script's figures under the problems. */
export function ScriptFigures({ file }: Props) {
  const stats = useStats(file);
  if (stats === undefined) return <p className="script-figures-pending">Counting...</p>;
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
