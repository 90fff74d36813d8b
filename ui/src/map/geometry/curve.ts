// The curved line between two boxes: a quadratic Bézier between their
// centres, cut where it leaves the first box and enters the second, with
// arrow heads, and the bend that a dragged point gives it.
import { centreOf, contains, grow, type Box, type Point } from './box';

export interface Curve {
  /** SVG path of the visible piece, shortened at both ends for the heads. */
  path: string;
  /** Head at the end (B), as an SVG path. */
  head: string;
  /** Tail at the start (A), drawn only for mutual links. */
  tail: string;
  /** A point of the whole curve from A's centre (0) to B's centre (1). */
  at: (t: number) => Point;
  /** Where the curve leaves A and where it enters B. */
  u: number;
  h: number;
}

const HEAD = 9;
const MARGIN = 5;
const STEPS = 24;
const HALVINGS = 12;

const fmt = (n: number) => (Math.round(n * 10) / 10).toFixed(1);
const pt = (p: Point) => `${fmt(p.x)} ${fmt(p.y)}`;
const lerp = (a: Point, b: Point, t: number): Point => ({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });

/** The unit normal of r→s (a zero distance counts as 1). */
function normalOf(r: Point, s: Point): Point {
  const d = Math.hypot(s.x - r.x, s.y - r.y) || 1;
  return { x: -(s.y - r.y) / d, y: (s.x - r.x) / d };
}

/** The parameter of the last point outside `box`, walking the samples in order from `from`. */
function exitParameter(at: (t: number) => Point, box: Box, sample: (j: number) => number, from: number): number {
  let outside = from;
  let inside = from;
  for (let j = 1; j <= STEPS; j++) {
    const t = sample(j);
    if (contains(box, at(t))) {
      inside = t;
      break;
    }
    outside = t;
  }
  for (let i = 0; i < HALVINGS; i++) {
    const mid = (inside + outside) / 2;
    if (contains(box, at(mid))) inside = mid;
    else outside = mid;
  }
  return outside;
}

function headPath(tip: Point, from: Point): { path: string; back: Point } {
  const len = Math.hypot(tip.x - from.x, tip.y - from.y) || 1;
  const e = { x: (tip.x - from.x) / len, y: (tip.y - from.y) / len };
  const base = { x: tip.x - e.x * HEAD, y: tip.y - e.y * HEAD };
  const half = HEAD * 0.46;
  const c1 = { x: base.x - e.y * half, y: base.y + e.x * half };
  const c2 = { x: base.x + e.y * half, y: base.y - e.x * half };
  return {
    path: `M${pt(tip)}L${pt(c1)}L${pt(c2)}Z`,
    back: { x: tip.x - e.x * HEAD * 0.8, y: tip.y - e.y * HEAD * 0.8 },
  };
}

/** The curve from A to B, or null when no part of it lies outside both boxes. */
export function curveBetween(a: Box, b: Box, bend: number): Curve | null {
  const r = centreOf(a);
  const s = centreOf(b);
  const n = normalOf(r, s);
  const control = { x: (r.x + s.x) / 2 + n.x * bend * 2, y: (r.y + s.y) / 2 + n.y * bend * 2 };
  const at = (t: number): Point => {
    const k = 1 - t;
    return {
      x: k * k * r.x + 2 * k * t * control.x + t * t * s.x,
      y: k * k * r.y + 2 * k * t * control.y + t * t * s.y,
    };
  };
  const u = exitParameter(at, grow(a, MARGIN), (j) => 1 - j / STEPS, 1);
  const h = exitParameter(at, grow(b, MARGIN), (j) => j / STEPS, 0);
  if (u >= h) return null;
  const m = lerp(lerp(r, control, u), lerp(control, s, u), h);
  const start = at(u);
  const end = at(h);
  const head = headPath(end, m);
  const tail = headPath(start, m);
  return {
    path: `M${pt(tail.back)}Q${pt(m)} ${pt(head.back)}`,
    head: head.path,
    tail: tail.path,
    at,
    u,
    h,
  };
}

/** Bends belong to the pair of boxes: a link whose `from` sorts after its `to` draws them negated. */
export const pairSign = (from: string, to: string): number => (from > to ? -1 : 1);

/**
 * The bend that makes the middle of the link's curve pass at the point's
 * distance from the straight line, in pair orientation; 0 below 6 units.
 */
export function bendFromPoint(link: { from: string; to: string }, from: Box, to: Box, point: Point): number {
  const r = centreOf(from);
  const s = centreOf(to);
  const n = normalOf(r, s);
  const d = (point.x - (r.x + s.x) / 2) * n.x + (point.y - (r.y + s.y) / 2) * n.y;
  if (Math.abs(d) < 6) return 0;
  return Math.round(d * pairSign(link.from, link.to)) || 0;
}
