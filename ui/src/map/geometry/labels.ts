// Label boxes of the lines: their width from the measured text (cached per
// text) and the place along the curve where they hide the least.
import { overlapArea, type Box, type Point } from './box';
import { textWidth } from './textMeasure';

export const LABEL_HEIGHT = 20;
const EMPTY_WIDTH = 18;
const PADDING = 28;
const MAX_WIDTH = 220;
export const LABEL_FONT = '600 11px "Segoe UI", sans-serif';

export const LABEL_FRACTIONS = [0.5, 0.42, 0.58, 0.35, 0.65, 0.28, 0.72, 0.21, 0.79] as const;

export interface LabelFit {
  width: number;
  /** The text as shown: cut with an ellipsis when it would be wider than a label may be. */
  text: string;
}

const fits = new Map<string, LabelFit>();

export function labelFit(text: string): LabelFit {
  const known = fits.get(text);
  if (known) return known;
  let fit: LabelFit;
  if (!text) fit = { width: EMPTY_WIDTH, text };
  else {
    const width = textWidth(text, LABEL_FONT) + PADDING;
    if (width <= MAX_WIDTH) fit = { width, text };
    else {
      const chars = [...text];
      let lo = 0;
      let hi = chars.length;
      while (lo < hi) {
        const mid = Math.ceil((lo + hi) / 2);
        if (textWidth(chars.slice(0, mid).join('') + '…', LABEL_FONT) + PADDING <= MAX_WIDTH) lo = mid;
        else hi = mid - 1;
      }
      fit = { width: MAX_WIDTH, text: chars.slice(0, lo).join('').trimEnd() + '…' };
    }
  }
  fits.set(text, fit);
  return fit;
}

export const labelBox = (centre: Point, width: number): Box => ({
  x: centre.x - width / 2,
  y: centre.y - LABEL_HEIGHT / 2,
  w: width,
  h: LABEL_HEIGHT,
});

/**
 * Obstacles in buckets of a coarse grid, so a label's cost looks only at
 * what lies near it.
 */
export class ObstacleGrid {
  private readonly cells = new Map<string, Box[]>();
  private static readonly CELL = 200;

  add(box: Box): void {
    this.eachCell(box, (key) => {
      const list = this.cells.get(key);
      if (list) list.push(box);
      else this.cells.set(key, [box]);
    });
  }

  /** The summed overlap of `box` with every obstacle, each counted once. */
  cost(box: Box): number {
    const seen = new Set<Box>();
    let sum = 0;
    this.eachCell(box, (key) => {
      for (const o of this.cells.get(key) ?? []) {
        if (seen.has(o)) continue;
        seen.add(o);
        sum += overlapArea(box, o);
      }
    });
    return sum;
  }

  private eachCell(box: Box, visit: (key: string) => void): void {
    const c = ObstacleGrid.CELL;
    const x0 = Math.floor(box.x / c);
    const x1 = Math.floor((box.x + box.w) / c);
    const y0 = Math.floor(box.y / c);
    const y1 = Math.floor((box.y + box.h) / c);
    for (let x = x0; x <= x1; x++) for (let y = y0; y <= y1; y++) visit(`${x},${y}`);
  }
}
