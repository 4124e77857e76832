import { useMemo } from 'react';
import { viewBoxText, type ViewBoxRect } from '../model/flowGeometry.ts';
import type { FlowScene } from '../model/flowScene.ts';

/** The boxes and curves near a zoomed view, in drawing order; the same object while the stretch stays. */
export function useItemsNear(scene: FlowScene | null, rect: ViewBoxRect | null) {
  const key = rect === null ? null : viewBoxText(rect);
  return useMemo(() => {
    if (scene === null || key === null) return null;
    const [left, top, width, height] = key.split(' ').map(Number) as [
      number,
      number,
      number,
      number,
    ];
    const stretch = { left, top, width, height };
    return { boxes: scene.boxesIn(stretch), curves: scene.curvesIn(stretch) };
  }, [scene, key]);
}
