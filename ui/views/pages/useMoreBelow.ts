import { useLayoutEffect, useState } from 'react';

/**
 * Whether `scroller` holds content below what it shows, kept current as it scrolls, is resized
 * or its content changes size. False for a missing element.
 */
export function useMoreBelow(scroller: HTMLElement | null): boolean {
  const [moreBelow, setMoreBelow] = useState(false);
  useLayoutEffect(() => {
    if (scroller === null) return;
    // A pixel of slack: zoomed layouts leave fractions at the very end.
    const measure = () =>
      setMoreBelow(scroller.scrollTop + scroller.clientHeight < scroller.scrollHeight - 1);
    measure();
    const resized = new ResizeObserver(measure);
    resized.observe(scroller);
    for (const child of scroller.children) resized.observe(child);
    scroller.addEventListener('scroll', measure, { passive: true });
    return () => {
      resized.disconnect();
      scroller.removeEventListener('scroll', measure);
    };
  }, [scroller]);
  return moreBelow;
}
