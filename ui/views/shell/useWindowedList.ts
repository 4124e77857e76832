import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { useCallback, type RefObject } from 'react';

interface WindowedList {
  readonly count: number;
  /** The row the list names for assistive technology (-1 for none): always made. */
  readonly activeIndex: number;
  readonly scrollElement: RefObject<HTMLElement | null>;
  /** A first guess at a row's height. */
  readonly rowHeight: number;
  readonly overscan: number;
  readonly rowKey?: (index: number) => string | number;
}

/**
 * A list of which only the rows in and near sight are made, so thousands of rows stay quick;
 * the active row is made wherever it is, as the list or its field names it.
 */
export function useWindowedList({
  count,
  activeIndex,
  scrollElement,
  rowHeight,
  overscan,
  rowKey,
}: WindowedList) {
  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      if (activeIndex < 0 || indexes.includes(activeIndex)) return indexes;
      return [...indexes, activeIndex].sort((a, b) => a - b);
    },
    [activeIndex],
  );
  // Nothing here is memoised by a compiler; the view simply renders again as the list scrolls.
  return useVirtualizer({
    count,
    getScrollElement: () => scrollElement.current,
    estimateSize: () => rowHeight,
    ...(rowKey !== undefined && { getItemKey: rowKey }),
    overscan,
    rangeExtractor,
  });
}

/**
 * What every row of a windowed listbox carries: its place in the whole list (only some rows
 * are made, so assistive technology is told the rest) and where it stands in the list.
 */
export function windowedRowProps(
  id: string,
  position: number,
  count: number,
  selected: boolean,
  height: number,
  start: number,
) {
  return {
    id,
    role: 'option',
    'aria-selected': selected,
    'aria-setsize': count,
    'aria-posinset': position + 1,
    style: { height, translate: `0 ${start}px` },
  } as const;
}
