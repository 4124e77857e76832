import { useLayoutEffect, useRef, useState } from 'react';
import { paintFlowPicture, PICTURE_COLOUR_VARIABLES, type PictureColours } from './flowPicture.ts';
import type { FlowScene } from './flowScene.ts';
import type { AreaSize, FlowView } from './flowViewport.ts';

interface Props {
  scene: FlowScene;
  view: FlowView;
  area: AreaSize;
  /** The current node's box, -1 for none. */
  current: number;
}

/**
 * The chart painted into one canvas, under the drawing element (which takes the pointer and
 * the keyboard). Sized in device pixels, so a screen of a high pixel ratio gets a sharp
 * picture; painted before the frame that shows it.
 */
export function FlowPicture({ scene, view, area, current }: Props) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [colours] = useState(themeColours);
  const ratio = window.devicePixelRatio || 1;
  useLayoutEffect(() => {
    const element = canvas.current;
    const context = element?.getContext('2d');
    if (!element || !context) return;
    const width = Math.round(area.width * ratio);
    const height = Math.round(area.height * ratio);
    if (element.width !== width) element.width = width;
    if (element.height !== height) element.height = height;
    paintFlowPicture(context, scene, view, area, ratio, colours, current);
  }, [scene, view, area, ratio, colours, current]);
  return (
    <canvas
      ref={canvas}
      className="flow-picture"
      aria-hidden="true"
      style={{ width: area.width, height: area.height }}
    />
  );
}

/** The theme's colours of the chart, read once: the theme does not change while a chart shows. */
function themeColours(): PictureColours {
  const style = getComputedStyle(document.documentElement);
  const read = (name: string) => style.getPropertyValue(name).trim();
  return {
    line: read(PICTURE_COLOUR_VARIABLES.line),
    accent: read(PICTURE_COLOUR_VARIABLES.accent),
    fill: read(PICTURE_COLOUR_VARIABLES.fill),
    currentFill: read(PICTURE_COLOUR_VARIABLES.currentFill),
  };
}
