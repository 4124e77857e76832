import type { ViewBoxRect } from '../model/flowGeometry.ts';

/** The keyboard cursor's ring around a box, a few pixels out from it at any scale. */
export function CursorRing({ rect, scale }: { rect: ViewBoxRect; scale: number }) {
  const room = Math.max(6, 6 / scale);
  return (
    <rect
      className="flow-cursor"
      x={rect.left - room}
      y={rect.top - room}
      width={rect.width + 2 * room}
      height={rect.height + 2 * room}
      rx={4}
      ry={4}
    />
  );
}
