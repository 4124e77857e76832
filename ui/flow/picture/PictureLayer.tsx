import { useLayoutEffect, useRef, useState } from 'react';
import type { Steps } from '../../document/index.ts';
import {
  boxDeviceArea,
  paintCurrentChange,
  paintFlowPictureInSteps,
  PICTURE_COLOUR_VARIABLES,
  type PictureColours,
} from './painter.ts';
import type { FlowScene } from '../model/flowScene.ts';
import { isOverview, type AreaSize, type FlowView } from '../camera/flowViewport.ts';
import { afterNextFrame } from '../pacing/frames.ts';
import { PAINTING } from '../pacing/slicing.ts';

interface Props {
  scene: FlowScene;
  view: FlowView;
  area: AreaSize;
  /** The current node's box, -1 for none. */
  current: number;
  /** Boxes of nodes with problems, outlined in the error colour. */
  problems: ReadonlySet<number>;
}

/** A finished picture and what it shows. */
interface Shown {
  readonly canvas: HTMLCanvasElement;
  readonly scene: FlowScene;
  readonly view: FlowView;
  readonly ratio: number;
  readonly current: number;
  readonly problems: ReadonlySet<number>;
}

/**
 * What the canvas on screen shows when it is the last finished picture, but for boxes painted
 * anew over it since (`patched`), `current` among them in the current node's colours.
 */
interface OnScreen {
  readonly current: number;
  readonly patched: readonly number[];
}

/**
 * The chart painted into one canvas, under the drawing element (which takes the pointer and
 * the keyboard). Sized in device pixels, so a screen of a high pixel ratio gets a sharp
 * picture. A picture that paints quickly is painted before the frame that shows it; a large
 * one is painted off screen over several tasks, while the last finished picture stands in,
 * moved and scaled to the new view, so a zoom or pan step shows in its own frame. The first
 * picture of a chart fills in as it is painted. When only the current node changes, the two
 * boxes are patched on screen at once, and of the new picture only those boxes are copied in.
 */
export function PictureLayer({ scene, view, area, current: currentNode, problems }: Props) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [colours] = useState(themeColours);
  // The canvas painted off screen, and the last finished picture.
  const spare = useRef<{
    painting: HTMLCanvasElement | null;
    shown: Shown | null;
    onScreen: OnScreen | null;
  }>({ painting: null, shown: null, onScreen: null });
  const ratio = window.devicePixelRatio || 1;
  // The overview marks the current node with a ring drawn over it: its picture is the same
  // whichever node is current.
  const current = isOverview(view, ratio) ? -1 : currentNode;
  useLayoutEffect(() => {
    const element = canvas.current;
    const context = element?.getContext('2d');
    if (!element || !context) return;
    const width = Math.round(area.width * ratio);
    const height = Math.round(area.height * ratio);
    if (element.width !== width) element.width = width;
    if (element.height !== height) element.height = height;
    const buffers = spare.current;
    const target = (buffers.painting ??= document.createElement('canvas'));
    if (target.width !== width) target.width = width;
    if (target.height !== height) target.height = height;
    const targetContext = target.getContext('2d');
    if (!targetContext) return;
    const steps = paintFlowPictureInSteps(
      targetContext,
      scene,
      view,
      area,
      ratio,
      colours,
      current,
      problems,
    );
    const standIn = buffers.shown;
    const onScreen = buffers.onScreen;
    // Only the current node changed: the picture on screen is right but for the boxes patched
    // over it, which are then all that the new picture changes there.
    const currentOnly =
      standIn !== null &&
      onScreen !== null &&
      standIn.scene === scene &&
      standIn.problems === problems &&
      standIn.view === view &&
      standIn.ratio === ratio &&
      standIn.canvas.width === width &&
      standIn.canvas.height === height;
    const show = (finished: boolean) => {
      context.setTransform(1, 0, 0, 1, 0, 0);
      const patched = currentOnly && finished ? buffers.onScreen?.patched : undefined;
      if (patched === undefined) {
        context.clearRect(0, 0, width, height);
        context.drawImage(target, 0, 0);
      } else {
        for (const index of new Set(patched)) {
          const area = index < 0 ? null : boxDeviceArea(scene, view, ratio, index, width, height);
          if (area === null) continue;
          const { x, y, width: w, height: h } = area;
          context.clearRect(x, y, w, h);
          context.drawImage(target, x, y, w, h, x, y, w, h);
        }
      }
      buffers.onScreen = finished ? { current, patched: [] } : null;
      if (!finished) return;
      // The finished picture is kept to stand in for the next; the old one is painted over next.
      buffers.painting = buffers.shown?.canvas ?? null;
      buffers.shown = { canvas: target, scene, view, ratio, current, problems };
    };
    if (currentOnly) {
      // A click shows at once which box is current now; the exact picture follows.
      paintCurrentChange(context, scene, view, ratio, colours, onScreen.current, current, problems);
      buffers.onScreen = { current, patched: [...onScreen.patched, onScreen.current, current] };
    }
    // What the frame that asks may hold: a click's patch is on screen already, and a first
    // picture has nothing to show meanwhile.
    const inFrame = currentOnly
      ? PAINTING.currentOnlyMs
      : standIn === null
        ? PAINTING.firstPictureMs
        : PAINTING.inFrameMs;
    if (paintFor(steps, inFrame)) {
      show(true);
      return;
    }
    if (!currentOnly) {
      if (standIn !== null) {
        buffers.onScreen = null;
        drawMoved(context, standIn, view, ratio, width, height);
        // A click shows at once which box is current now.
        if (standIn.scene === scene && standIn.current !== current) {
          paintCurrentChange(
            context,
            scene,
            view,
            ratio,
            colours,
            standIn.current,
            current,
            problems,
          );
        }
      } else show(false);
    }
    let cancel = () => {};
    const next = () => {
      cancel = afterNextFrame(() => {
        if (paintFor(steps, PAINTING.laterMs)) {
          show(true);
        } else {
          if (standIn === null) show(false);
          next();
        }
      });
    };
    next();
    return () => cancel();
  }, [scene, view, area, ratio, colours, current, problems]);
  return (
    <canvas
      ref={canvas}
      className="flow-picture"
      aria-hidden="true"
      style={{ width: area.width, height: area.height }}
    />
  );
}

/** Runs `steps` for about `ms`; true when they are done. */
function paintFor(steps: Steps<void>, ms: number): boolean {
  const until = performance.now() + ms;
  for (;;) {
    if (steps.next().done === true) return true;
    if (performance.now() >= until) return false;
  }
}

/** Draws the picture `shown` where its view lies in `view`: moved and scaled, a little blurred. */
function drawMoved(
  context: CanvasRenderingContext2D,
  shown: Shown,
  view: FlowView,
  ratio: number,
  width: number,
  height: number,
) {
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, width, height);
  if (shown.view.scale === 0 || view.scale === 0) return;
  // A device pixel of the old picture covers 1 / (old scale x old ratio) drawing units.
  const factor = (view.scale * ratio) / (shown.view.scale * shown.ratio);
  context.setTransform(
    factor,
    0,
    0,
    factor,
    (shown.view.left - view.left) * view.scale * ratio,
    (shown.view.top - view.top) * view.scale * ratio,
  );
  context.drawImage(shown.canvas, 0, 0);
  context.setTransform(1, 0, 0, 1, 0, 0);
}

/** The theme's colours of the chart, read once: the theme does not change while a chart shows. */
function themeColours(): PictureColours {
  const style = getComputedStyle(document.documentElement);
  const read = (name: string) => style.getPropertyValue(name).trim();
  const entries = Object.entries(PICTURE_COLOUR_VARIABLES).map(([key, name]) => [key, read(name)]);
  return Object.fromEntries(entries) as unknown as PictureColours;
}
