import { useEffect, useState } from 'react';
import {
  findProblems,
  findProblemsIfQuick,
  type DialogueFile,
  type Problem,
} from '../../document/index.ts';

/** Up to this size the whole check takes a millisecond or two and is made at once. */
const CHECK_AT_ONCE = 2_000;

/**
 * The problems of `file`. After an edit the check follows at once; a walk of the whole of a
 * large document (a load, a rename, a delete) waits until the editor's answer has been drawn,
 * so it never delays that frame. Undefined meanwhile.
 */
export function useProblems(file: DialogueFile): readonly Problem[] | undefined {
  const quick = file.tree.size <= CHECK_AT_ONCE ? findProblems(file) : findProblemsIfQuick(file);
  const [, setChecks] = useState(0);
  const waiting = quick === undefined;
  useEffect(() => {
    if (!waiting) return;
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    frame = requestAnimationFrame(() => {
      timer = setTimeout(() => {
        findProblems(file);
        // The next render finds this document checked and takes its list at once.
        setChecks((checks) => checks + 1);
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [file, waiting]);
  return quick;
}
