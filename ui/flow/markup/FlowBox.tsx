import { memo, type KeyboardEvent } from 'react';
import { boxRectAt, linePreview } from '../model/flowGeometry.ts';

const TEXT_INSET = 8;
/** What a box with problems adds to its name. */
export const PROBLEM_NOTE = ', has problems';

interface Props {
  id: string;
  x: number;
  y: number;
  line: string;
  speaker: string;
  /** False where the chart's scale makes the texts too small to see: then they are not built. */
  textShown: boolean;
  current: boolean;
  /** The node has problems: its outline is in the error colour, and its name says so. */
  problem?: boolean;
  onNodeClick: (nodeId: string) => void;
  /** Told when the box takes the keyboard's focus, so the chart's arrow keys go on from it. */
  onBoxFocus?: (nodeId: string) => void;
  /**
   * Whether the box is a stop of its own in the tab order, as every box of the fitted chart
   * is; zoomed in, the chart as a whole is the one stop.
   */
  tabStop?: boolean;
}

/** One node box. Takes only what it shows, so an edit elsewhere in the node skips it. */
export const FlowBox = memo(function FlowBox({
  id,
  x,
  y,
  line,
  speaker,
  textShown,
  current,
  problem = false,
  onNodeClick,
  onBoxFocus,
  tabStop = true,
}: Props) {
  const preview = linePreview(line);
  const box = boxRectAt(x, y);
  const top = box.top;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onNodeClick(id);
  };
  return (
    <g
      className={problem ? 'flow-node flow-problem' : 'flow-node'}
      // A moved group costs the browser a paint chunk and a transform of its own, which with
      // thousands of boxes makes every frame slow; where no text is drawn the rectangle alone
      // needs placing, and it is placed by its own corner, which draws the same.
      transform={textShown ? `translate(${x}, ${top})` : undefined}
      tabIndex={tabStop ? 0 : -1}
      role="button"
      // The box's own text, so speech input can name it by what it shows; it also stands in
      // when the chart is too small to draw the texts.
      aria-label={`${speaker} ${preview} ID: ${id}${problem ? PROBLEM_NOTE : ''}`}
      aria-current={current ? 'true' : undefined}
      onClick={() => onNodeClick(id)}
      onKeyDown={onKeyDown}
      onFocus={onBoxFocus && (() => onBoxFocus(id))}
    >
      {/* Stroke and fill come from the style sheet, the current box's by its aria-current. */}
      <rect
        className="node-rect"
        x={textShown ? undefined : x}
        y={textShown ? undefined : top}
        width={box.width}
        height={box.height}
        rx={4}
        ry={4}
      />
      {textShown && (
        <foreignObject
          className="node-text"
          x={TEXT_INSET}
          y={TEXT_INSET}
          width={box.width - 2 * TEXT_INSET}
          height={box.height - 2 * TEXT_INSET}
        >
          {/* The blanks between the lines keep their words apart in the box's text; the column
              layout does not draw them. */}
          <div className="node-text-block">
            <p className="node-speaker">{speaker}</p> <p className="node-line">{preview}</p>{' '}
            <p className="node-id">{`ID: ${id}`}</p>
          </div>
        </foreignObject>
      )}
    </g>
  );
});
