// Hand drawings: a pen stroke kept as points relative to its box (0..1), the
// path that draws them, and how far a point lies from the stroke.
import type { DrawingItem } from '../model/types';
import { extentOf, type Point } from './box';

const round4 = (n: number) => Math.round(n * 10_000) / 10_000;

/** A drawing item from a stroke's absolute board points, with a new id. */
export function drawingFromStroke(points: readonly Point[], color: string, size: number): DrawingItem {
  const extent = extentOf(points.map((p) => ({ x: p.x, y: p.y, w: 0, h: 0 }))) ?? { x: 0, y: 0, w: 0, h: 0 };
  const { x, y } = extent;
  const width = Math.max(6, extent.w);
  const height = Math.max(6, extent.h);
  return {
    id: crypto.randomUUID(),
    kind: 'drawing',
    x,
    y,
    width,
    height,
    points: points.flatMap((p) => [round4((p.x - x) / width), round4((p.y - y) / height)]),
    color,
    size,
  };
}

function scaled(points: readonly number[], width: number, height: number, dx = 0, dy = 0): Point[] {
  const out: Point[] = [];
  for (let i = 0; i + 1 < points.length; i += 2) out.push({ x: dx + points[i] * width, y: dy + points[i + 1] * height });
  return out;
}

const n = (v: number) => String(Math.round(v * 100) / 100);

/** The SVG path of a drawing's points in its box: smoothed through the midpoints between points. */
export function drawingPath(points: readonly number[], width: number, height: number): string {
  const p = scaled(points, width, height);
  if (!p.length) return '';
  const last = p[p.length - 1];
  if (p.length < 3) return `M${n(p[0].x)} ${n(p[0].y)}L${n(last.x)} ${n(last.y)}`;
  let d = `M${n(p[0].x)} ${n(p[0].y)}`;
  for (let i = 1; i < p.length - 1; i++) {
    const mid = { x: (p[i].x + p[i + 1].x) / 2, y: (p[i].y + p[i + 1].y) / 2 };
    d += `Q${n(p[i].x)} ${n(p[i].y)} ${n(mid.x)} ${n(mid.y)}`;
  }
  return `${d}L${n(last.x)} ${n(last.y)}`;
}

function segmentDistance(p: Point, a: Point, b: Point): number {
  const vx = b.x - a.x;
  const vy = b.y - a.y;
  const len = vx * vx + vy * vy;
  const t = len ? Math.max(0, Math.min(1, ((p.x - a.x) * vx + (p.y - a.y) * vy) / len)) : 0;
  return Math.hypot(p.x - (a.x + vx * t), p.y - (a.y + vy * t));
}

/** The board distance from a point to the stroke of a drawing (Infinity without points). */
export function distanceToDrawing(item: Pick<DrawingItem, 'x' | 'y' | 'width' | 'height' | 'points'>, point: Point): number {
  const p = scaled(item.points, item.width, item.height, item.x, item.y);
  if (p.length === 1) return segmentDistance(point, p[0], p[0]);
  let best = Infinity;
  for (let i = 0; i + 1 < p.length; i++) best = Math.min(best, segmentDistance(point, p[i], p[i + 1]));
  return best;
}
