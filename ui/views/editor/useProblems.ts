import { useEffect, useRef, useState } from 'react';
import { afterNextFrame } from '../../flow/index.ts';
import {
  findProblems,
  findProblemsIfQuick,
  findProblemsInSteps,
  runInSlices,
  type DialogueFile,
  type Problem,
} from '../../document/index.ts';

/** Up to this size the whole check takes a millisecond or two and is made at once. */
const CHECK_AT_ONCE = 2_000;

/**
 * The problems of `file`. After an edit the check follows at once; a walk of the whole of a
 * large document (a load, a rename, a delete) starts once the editor's answer has been drawn,
 * so it never delays that frame, and runs in short slices. Undefined meanwhile.
 */
export function useProblems(file: DialogueFile): readonly Problem[] | undefined {
  const quick = file.tree.size <= CHECK_AT_ONCE ? findProblems(file) : findProblemsIfQuick(file);
  const [checks, setChecks] = useState(0);
  // One whole check at a time: edits made meanwhile are followed from it once it is done.
  const checking = useRef(false);
  const waiting = quick === undefined;
  useEffect(() => {
    if (!waiting || checking.current) return;
    checking.current = true;
    let began = false;
    const cancel = afterNextFrame(() => {
      began = true;
      void runInSlices(findProblemsInSteps(file), { turn: 'problems' }).finally(() => {
        checking.current = false;
        // The next render takes the list at once, or follows the edits made meanwhile.
        setChecks((count) => count + 1);
      });
    });
    return () => {
      // Given up before it began (the page going away): the next render may start again.
      if (!began) {
        cancel();
        checking.current = false;
      }
    };
  }, [file, waiting, checks]);
  return quick;
}
