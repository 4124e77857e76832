import { useLayoutEffect, useState } from 'react';

export interface ElementSize {
  readonly width: number;
  readonly height: number;
}

/**
 * The CSS pixel size of `element`, kept current as it is resized. Null until it is
 * first measured, which happens before the browser paints it.
 */
export function useElementSize(element: Element | null): ElementSize | null {
  const [size, setSize] = useState<ElementSize | null>(null);
  useLayoutEffect(() => {
    if (element === null) return;
    const measure = () => {
      // A hidden chart has no box to measure; it keeps its size for when it shows again.
      if (element.getClientRects().length === 0) return;
      const { width, height } = element.getBoundingClientRect();
      setSize((before) =>
        before !== null && before.width === width && before.height === height
          ? before
          : { width, height },
      );
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return size;
}
