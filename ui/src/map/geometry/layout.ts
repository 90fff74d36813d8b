// The automatic placing of character cards: a force-directed layout of the
// related characters (a few seeded attempts, the best-scored one kept) with
// the unrelated ones in a grid below, and the search for a free spot.
//
// The layout is a generator so that it can run in slices between frames;
// `layoutCharacters` runs it at once, `layoutCharactersInSlices` a slice
// per task.
import { CHARACTER_CARD_SIZE } from '../model/types';
import { overlaps, type Box, type Point } from './box';

const IDEAL = 250;
const SPACE_X = 74;
const SPACE_Y = 62;
const GAP = 26;
const CW: number = CHARACTER_CARD_SIZE.width;
const CH: number = CHARACTER_CARD_SIZE.height;
const ROUNDS = 260;

export type Places = Map<string, Point>;

interface Attempt {
  xs: Float64Array;
  ys: Float64Array;
}

/**
 * The layout, yielding between pieces of work (a round of forces, a pass
 * of overlap removal, a part of the scoring); its return value is the result.
 */
export function* layoutSteps(ids: readonly string[], pairs: readonly (readonly [string, string])[]): Generator<void, Places> {
  const known = new Set(ids);
  const unique = new Map<string, [string, string]>();
  for (const [a, b] of pairs) {
    if (a === b || !known.has(a) || !known.has(b)) continue;
    const key = a < b ? `${a}\u0000${b}` : `${b}\u0000${a}`;
    if (!unique.has(key)) unique.set(key, [a, b]);
  }
  const degree = new Map<string, number>();
  for (const [a, b] of unique.values()) {
    degree.set(a, (degree.get(a) ?? 0) + 1);
    degree.set(b, (degree.get(b) ?? 0) + 1);
  }
  const order = [...new Set(ids)];
  // A stable sort keeps the list order among equal degrees.
  const connected = order.filter((id) => degree.has(id)).sort((a, b) => degree.get(b)! - degree.get(a)!);
  const isolated = order.filter((id) => !degree.has(id));

  const n = connected.length;
  const index = new Map(connected.map((id, i) => [id, i]));
  const edges = [...unique.values()].map(([a, b]) => [index.get(a)!, index.get(b)!] as const);
  const linked = new Uint8Array(n * n);
  for (const [i, j] of edges) linked[i * n + j] = linked[j * n + i] = 1;

  let best: Attempt | null = null;
  let bestScore = Infinity;
  if (n > 0) {
    const seeds = n > 60 ? 3 : 14;
    for (let seed = 0; seed < seeds; seed++) {
      const attempt = yield* runAttempt(n, linked, seed);
      const score = yield* scoreOf(attempt, edges);
      if (score < bestScore) {
        bestScore = score;
        best = attempt;
      }
    }
  }

  const places: Places = new Map();
  let ext = { x: 0, y: -198, w: 0, h: CH };
  if (best) {
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    for (let i = 0; i < n; i++) {
      places.set(connected[i], { x: best.xs[i], y: best.ys[i] });
      x0 = Math.min(x0, best.xs[i]);
      y0 = Math.min(y0, best.ys[i]);
      x1 = Math.max(x1, best.xs[i] + CW);
      y1 = Math.max(y1, best.ys[i] + CH);
    }
    ext = { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }
  if (isolated.length) {
    const cellX = CW + GAP;
    const cellY = CH + GAP;
    const columns = Math.max(Math.ceil(Math.sqrt(isolated.length * 2.2)), Math.floor((ext.w + GAP) / cellX));
    const first = Math.min(columns, isolated.length);
    const start = ext.x + (ext.w - first * cellX + GAP) / 2;
    isolated.forEach((id, i) => {
      places.set(id, { x: start + (i % columns) * cellX, y: ext.y + ext.h + 52 + Math.floor(i / columns) * cellY });
    });
  }
  for (const [id, p] of places) places.set(id, { x: Math.round(p.x), y: Math.round(p.y) });
  return places;
}

function* runAttempt(n: number, linked: Uint8Array, seed: number): Generator<void, Attempt> {
  const xs = new Float64Array(n);
  const ys = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    const r = IDEAL * 0.62 * Math.sqrt(i);
    const a = i * (2.39996 + 0.71 * seed);
    xs[i] = r * Math.cos(a);
    ys[i] = r * Math.sin(a);
  }
  const fx = new Float64Array(n);
  const fy = new Float64Array(n);
  const ideal2 = IDEAL * IDEAL;
  for (let round = 0; round < ROUNDS; round++) {
    for (let i = 0; i < n; i++) {
      fx[i] = -0.35 * xs[i];
      fy[i] = -0.5 * ys[i];
    }
    for (let i = 0; i < n; i++) {
      const xi = xs[i];
      const yi = ys[i];
      const row = i * n;
      let fxi = fx[i];
      let fyi = fy[i];
      for (let j = i + 1; j < n; j++) {
        let dx = xi - xs[j];
        let dy = yi - ys[j];
        if (dx === 0) dx = 0.01 * (i + 1);
        if (dy === 0) dy = 0.01 * (j + 1);
        const l2 = dx * dx + dy * dy;
        let c = ideal2 / l2;
        if (linked[row + j] === 1) c -= Math.sqrt(l2) / IDEAL;
        const px = dx * c;
        const py = dy * c;
        fxi += px;
        fyi += py;
        fx[j] -= px;
        fy[j] -= py;
      }
      fx[i] = fxi;
      fy[i] = fyi;
    }
    const limit = 60 * (1 - round / ROUNDS) + 1;
    for (let i = 0; i < n; i++) {
      const len = Math.hypot(fx[i], fy[i]);
      const k = len > limit ? limit / len : 1;
      xs[i] += fx[i] * k;
      ys[i] += fy[i] * k;
    }
    yield;
  }
  for (let i = 0; i < n; i++) {
    xs[i] *= 1.2;
    ys[i] *= 0.9;
  }
  for (let pass = 0; pass < 200; pass++) {
    if (!removeOverlaps(xs, ys)) break;
    yield;
  }
  return { xs, ys };
}

/** One pass over every pair of cards; whether it pushed any apart. */
function removeOverlaps(xs: Float64Array, ys: Float64Array): boolean {
  const n = xs.length;
  const reachX = CW + SPACE_X;
  const reachY = CH + SPACE_Y;
  let pushed = false;
  for (let i = 0; i < n; i++) {
    for (let j = i + 1; j < n; j++) {
      const dx = xs[i] - xs[j];
      const ox = reachX - Math.abs(dx);
      if (ox <= 0.5) continue;
      const dy = ys[i] - ys[j];
      const oy = reachY - Math.abs(dy);
      if (oy <= 0.5) continue;
      pushed = true;
      if (ox < oy) {
        const s = dx < 0 ? -1 : 1;
        xs[i] += (s * ox) / 2;
        xs[j] -= (s * ox) / 2;
      } else {
        const s = dy < 0 ? -1 : 1;
        ys[i] += (s * oy) / 2;
        ys[j] -= (s * oy) / 2;
      }
    }
  }
  return pushed;
}

/** Whether c and d lie strictly on opposite sides of the line through a and b. */
const side = (ax: number, ay: number, bx: number, by: number, cx: number, cy: number) =>
  Math.sign((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));

function* scoreOf({ xs, ys }: Attempt, edges: readonly (readonly [number, number])[]): Generator<void, number> {
  const n = xs.length;
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (let i = 0; i < n; i++) {
    x0 = Math.min(x0, xs[i]);
    y0 = Math.min(y0, ys[i]);
    x1 = Math.max(x1, xs[i] + CW);
    y1 = Math.max(y1, ys[i] + CH);
  }
  let score = (Math.max((x1 - x0) / 1.5, y1 - y0) / IDEAL) * 1.5;

  // Cards in buckets, so a segment looks only at the cards near its points.
  const CELL = 256;
  const cells = new Map<number, number[]>();
  const key = (cx: number, cy: number) => cx * 65_536 + cy;
  for (let i = 0; i < n; i++) {
    for (let cx = Math.floor(xs[i] / CELL); cx <= Math.floor((xs[i] + CW) / CELL); cx++)
      for (let cy = Math.floor(ys[i] / CELL); cy <= Math.floor((ys[i] + CH) / CELL); cy++) {
        const k = key(cx, cy);
        const list = cells.get(k);
        if (list) list.push(i);
        else cells.set(k, [i]);
      }
  }

  const m = edges.length;
  const ax = new Float64Array(m);
  const ay = new Float64Array(m);
  const bx = new Float64Array(m);
  const by = new Float64Array(m);
  const ei = new Int32Array(m);
  const ej = new Int32Array(m);
  for (let e = 0; e < m; e++) {
    const [i, j] = edges[e];
    ei[e] = i;
    ej[e] = j;
    ax[e] = xs[i] + CW / 2;
    ay[e] = ys[i] + CH / 2;
    bx[e] = xs[j] + CW / 2;
    by[e] = ys[j] + CH / 2;
  }
  const through = new Set<number>();
  for (let e = 0; e < m; e++) {
    const i = ei[e];
    const j = ej[e];
    const x0 = ax[e], y0 = ay[e], x1 = bx[e], y1 = by[e];
    const dist = Math.hypot(x1 - x0, y1 - y0);
    score += dist / IDEAL / 2;
    const steps = Math.ceil(dist / 24);
    through.clear();
    for (let s = 1; s < steps; s++) {
      const px = x0 + ((x1 - x0) * s) / steps;
      const py = y0 + ((y1 - y0) * s) / steps;
      for (const c of cells.get(key(Math.floor(px / CELL), Math.floor(py / CELL))) ?? []) {
        if (c === i || c === j || through.has(c)) continue;
        if (px >= xs[c] && px <= xs[c] + CW && py >= ys[c] && py <= ys[c] + CH) through.add(c);
      }
    }
    score += 5 * through.size;
    const minX = Math.min(x0, x1), maxX = Math.max(x0, x1), minY = Math.min(y0, y1), maxY = Math.max(y0, y1);
    for (let f = e + 1; f < m; f++) {
      const cx = ax[f], dx = bx[f];
      if ((cx < minX && dx < minX) || (cx > maxX && dx > maxX)) continue;
      const cy = ay[f], dy = by[f];
      if ((cy < minY && dy < minY) || (cy > maxY && dy > maxY)) continue;
      const k = ei[f], l = ej[f];
      if (k === i || k === j || l === i || l === j) continue;
      if (
        side(x0, y0, x1, y1, cx, cy) * side(x0, y0, x1, y1, dx, dy) < 0 &&
        side(cx, cy, dx, dy, x0, y0) * side(cx, cy, dx, dy, x1, y1) < 0
      )
        score += 1;
    }
    if (e % 64 === 63) yield;
  }
  return score;
}

/** The layout at once (small casts, tests). */
export function layoutCharacters(ids: readonly string[], pairs: readonly (readonly [string, string])[]): Places {
  const steps = layoutSteps(ids, pairs);
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

/** Waits for the next task, without the throttling of timers in a hidden page. */
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel === 'undefined') {
      setTimeout(resolve, 0);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * The layout in slices of about `sliceMs` each, a task apiece, so the page
 * keeps answering; rejects with an AbortError when the signal aborts.
 */
export async function layoutCharactersInSlices(
  ids: readonly string[],
  pairs: readonly (readonly [string, string])[],
  options: { sliceMs?: number; signal?: AbortSignal } = {},
): Promise<Places> {
  const slice = options.sliceMs ?? 24;
  const steps = layoutSteps(ids, pairs);
  for (;;) {
    const start = performance.now();
    while (performance.now() - start < slice) {
      const next = steps.next();
      if (next.done) return next.value;
    }
    await nextTask();
    if (options.signal?.aborted) throw new DOMException('The layout was stopped.', 'AbortError');
  }
}

/**
 * The boxes that free spots must keep clear of, in the cells of a coarse
 * grid: a candidate is tested against the boxes near it only, so placing
 * many cards on a crowded board stays quick. Boxes can be added as spots
 * are taken.
 */
export class FreeSpots {
  private static readonly CELL = 256;
  private readonly cells = new Map<number, Box[]>();
  /** Boxes too large for the grid (a huge shape), tested every time. */
  private readonly large: Box[] = [];

  constructor(boxes: Iterable<Box> = []) {
    for (const b of boxes) this.add(b);
  }

  add(box: Box): void {
    const c = FreeSpots.CELL;
    const x0 = Math.floor(box.x / c);
    const x1 = Math.floor((box.x + box.w) / c);
    const y0 = Math.floor(box.y / c);
    const y1 = Math.floor((box.y + box.h) / c);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
      this.large.push(box);
      return;
    }
    for (let x = x0; x <= x1; x++)
      for (let y = y0; y <= y1; y++) {
        const key = FreeSpots.key(x, y);
        const list = this.cells.get(key);
        if (list) list.push(box);
        else this.cells.set(key, [box]);
      }
  }

  /** Whether the box touches none of the boxes (by a positive area). */
  clear(box: Box): boolean {
    if (this.large.some((b) => overlaps(box, b))) return false;
    const c = FreeSpots.CELL;
    const x1 = Math.floor((box.x + box.w) / c);
    const y1 = Math.floor((box.y + box.h) / c);
    for (let x = Math.floor(box.x / c); x <= x1; x++)
      for (let y = Math.floor(box.y / c); y <= y1; y++) {
        const list = this.cells.get(FreeSpots.key(x, y));
        if (list && list.some((b) => overlaps(box, b))) return false;
      }
    return true;
  }

  /**
   * The top-left corner of a free box of the given size near the point: the
   * first spot on a spiral around it whose box, grown by 13, touches no box.
   */
  find(point: Point, width = CW, height = CH): Point {
    for (let a = 0; a < 4000; a++) {
      const r = 22 * Math.sqrt(a);
      const x = Math.round(point.x - width / 2 + r * Math.cos(2.39996 * a) * 1.3);
      const y = Math.round(point.y - height / 2 + r * Math.sin(2.39996 * a));
      if (this.clear({ x: x - 13, y: y - 13, w: width + 26, h: height + 26 })) return { x, y };
    }
    return { x: point.x - width / 2, y: point.y - height / 2 };
  }

  // Cells are numbered on a 2^20 grid (about 268 million units a side), enough for any board.
  private static key(x: number, y: number): number {
    return (x + 524_288) * 1_048_576 + (y + 524_288);
  }
}

/**
 * The top-left corner of a free box of the given size near the point: the
 * first spot on a spiral around it whose box, grown by 13, touches no box.
 */
export function findFreeSpot(boxes: readonly Box[], point: Point, width = CW, height = CH): Point {
  return new FreeSpots(boxes).find(point, width, height);
}
