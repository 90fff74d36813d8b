// While the view moves, the board's drawing layer is shown as pictures of
// itself that only follow the view's transform; the live layer comes back
// when the view has been still for a moment. Repainting thousands of dashed
// lines, shadows and gradients every frame is what makes a pan of a large
// map slow; moving a bitmap is cheap.
//
// The pictures are drawn ahead, in idle moments, so a gesture never waits
// for one: a sharp picture of the view with a margin on every side, and a
// coarse one of eight times as much board around it at a fraction of the
// resolution, which shows where a pan or a zoom out leaves the sharp one
// behind while the sharp one is drawn again for the new view.
import type { Box } from '../geometry/box';
import { runInSlices, type SliceJob } from './idleSlices';
import { deviceRatio, viewTransform, type View } from './MapViewport';
import { pictureSurface, type PictureContext, type PictureSurface } from './pictureSurface';

/** Draws the board (without its ground) in steps, so that `extent`, in board units, fills the canvas at `scale`. */
export type DrawBoardSteps = (ctx: PictureContext, extent: Box, scale: number) => Iterator<unknown>;

export interface BoardDrawing {
  /** The part of the board that holds anything (board units); null for an empty board. */
  content: Box | null;
  steps: DrawBoardSteps;
}

export interface SnapshotTargets {
  /** Holds the pictures' canvases, over the board's ground. */
  container: HTMLElement;
  layer: HTMLElement;
  /** The board element's size in CSS pixels. */
  size: () => { width: number; height: number };
}

/** How long the view must be still before the live board shows again. */
export const SETTLE_MS = 160;
/** How long the board must stay the same before its pictures are drawn ahead. */
export const AHEAD_MS = 120;
/** The sharp picture covers the board element and this part of its size again on every side. */
const MARGIN = 0.5;
/** The coarse picture covers this many times the board element's width and height. */
const COARSE_SPAN = 8;
/** Zoomed in beyond this since it was drawn, a picture is drawn again (it would look blurred). */
const MAX_STRETCH = 2;
/** The pictures' pixel budgets, so a large screen at a high pixel ratio stays in memory. */
const MAX_PIXELS = 16_000_000;
const COARSE_PIXELS = 4_000_000;

export interface Shot {
  view: View;
  /** The picture's top-left corner, in board-element pixels, at the shot's view. */
  left: number;
  top: number;
  /** Its size in CSS pixels at the shot's view. */
  width: number;
  height: number;
}

/** The CSS transform that puts a picture drawn at `shot.view` where the board shows at `view`. */
export function shotTransform(shot: Shot, view: View): { x: number; y: number; k: number } {
  const k = view.zoom / shot.view.zoom;
  return { x: view.x - k * (shot.view.x - shot.left), y: view.y - k * (shot.view.y - shot.top), k };
}

/**
 * Whether the picture covers all of the board element (grown by `pad` CSS
 * pixels), at `view`, that can show anything (the part of `content` inside
 * it), sharply enough.
 */
export function shotCovers(shot: Shot, view: View, width: number, height: number, content: Box | null = null, pad = 0): boolean {
  const t = shotTransform(shot, view);
  if (t.k > MAX_STRETCH) return false;
  let x0 = -pad;
  let y0 = -pad;
  let x1 = width + pad;
  let y1 = height + pad;
  if (content) {
    x0 = Math.max(x0, view.x + content.x * view.zoom);
    y0 = Math.max(y0, view.y + content.y * view.zoom);
    x1 = Math.min(x1, view.x + (content.x + content.w) * view.zoom);
    y1 = Math.min(y1, view.y + (content.y + content.h) * view.zoom);
    if (x1 <= x0 || y1 <= y0) return true;
  }
  const tolerance = 0.5;
  return t.x <= x0 + tolerance && t.y <= y0 + tolerance && t.x + t.k * shot.width >= x1 - tolerance && t.y + t.k * shot.height >= y1 - tolerance;
}

/** The part of the board a picture at `view` holds: `span` times the board element around its middle, less what is empty. */
export function shotArea(view: View, width: number, height: number, span: number, content: Box | null): Box | null {
  const reach = (span - 1) / 2;
  let x0 = (-width * reach - view.x) / view.zoom;
  let y0 = (-height * reach - view.y) / view.zoom;
  let x1 = (width * (1 + reach) - view.x) / view.zoom;
  let y1 = (height * (1 + reach) - view.y) / view.zoom;
  if (content) {
    x0 = Math.max(x0, content.x);
    y0 = Math.max(y0, content.y);
    x1 = Math.min(x1, content.x + content.w);
    y1 = Math.min(y1, content.y + content.h);
  }
  return x1 > x0 && y1 > y0 ? { x: x0, y: y0, w: x1 - x0, h: y1 - y0 } : null;
}

interface Plan {
  shot: Shot;
  extent: Box;
  scale: number;
  pixels: { width: number; height: number };
}

/** The shot, canvas size and drawing scale of a picture of `area` at `view`, within a pixel budget. */
function planOf(view: View, area: Box, budget: number): Plan {
  const cssWidth = area.w * view.zoom;
  const cssHeight = area.h * view.zoom;
  const ratio = Math.min(deviceRatio(), Math.sqrt(budget / Math.max(1, cssWidth * cssHeight)));
  const pixels = { width: Math.max(1, Math.ceil(cssWidth * ratio)), height: Math.max(1, Math.ceil(cssHeight * ratio)) };
  const scale = view.zoom * ratio;
  // The canvas is whole pixels: the extent grows to match it exactly, so nothing is stretched.
  const extent = { x: area.x, y: area.y, w: pixels.width / scale, h: pixels.height / scale };
  const shot = { view, left: view.x + area.x * view.zoom, top: view.y + area.y * view.zoom, width: pixels.width / ratio, height: pixels.height / ratio };
  return { shot, extent, scale, pixels };
}

type Kind = 'sharp' | 'coarse';

interface Picture {
  surface: PictureSurface | null;
  /** What the surface shows, when it shows the board as it is. */
  shot: Shot | null;
  job: { shot: Shot; run: SliceJob; finish: () => void } | null;
}

/**
 * Hides the live layer while the pictures show. Skipping its content (where
 * the engine can) spares every frame the walk over the thousands of things
 * it holds, in painting and in finding what lies under the pointer; it
 * keeps their layout, so the layer comes back without being laid out again.
 */
function hideLayer(layer: HTMLElement, hidden: boolean): void {
  layer.style.visibility = hidden ? 'hidden' : '';
  layer.style.setProperty('content-visibility', hidden ? 'hidden' : '');
}

const sameKey = (a: readonly unknown[] | null, b: readonly unknown[]) => !!a && a.length === b.length && a.every((v, i) => Object.is(v, b[i]));

export class GestureSnapshot {
  private readonly pictures: Record<Kind, Picture> = {
    coarse: { surface: null, shot: null, job: null },
    sharp: { surface: null, shot: null, job: null },
  };
  private drawing: BoardDrawing | null = null;
  private key: readonly unknown[] | null = null;
  private shown = false;
  private enabled = true;
  private lastView: View | null = null;
  private settleTimer: ReturnType<typeof setTimeout> | null = null;
  private aheadTimer: ReturnType<typeof setTimeout> | null = null;
  private frame = 0;

  constructor(
    private readonly targets: () => SnapshotTargets | null,
    /** The view while no gesture tells it. */
    private readonly currentView: () => View,
    private readonly makeSurface: (container: HTMLElement, className: string) => PictureSurface = pictureSurface,
  ) {}

  /** Whether the pictures show in place of the live layer (which then does not follow the view). */
  get active(): boolean {
    return this.shown;
  }

  /**
   * What the board draws. Pictures of anything else are dropped at once
   * (they never show again) and new ones are drawn once the board rests;
   * `key` lists what the drawing depends on.
   */
  setBoard(key: readonly unknown[], drawing: BoardDrawing | null): void {
    if (sameKey(this.key, key)) return;
    this.key = key;
    this.drawing = drawing;
    this.end();
    for (const p of Object.values(this.pictures)) this.drop(p);
    this.drawAheadSoon();
  }

  /** A picture the board shows finished loading: the pictures are drawn again. */
  invalidate(): void {
    if (this.key) this.setBoard([...this.key, {}], this.drawing);
  }

  /** Off while a gesture changes the board itself (moving, sizing, joining): the live layer must show it. */
  setEnabled(on: boolean): void {
    if (this.enabled === on) return;
    this.enabled = on;
    if (on) this.drawAheadSoon();
    else {
      this.end();
      this.cancelAhead();
    }
  }

  /**
   * A change of view that is no gesture (the first view of an opening): the
   * live layer takes it, and the pictures are drawn ahead for it later,
   * where showing them would draw the sharp one at once, in one long task.
   */
  withoutPictures(move: () => void): void {
    const was = this.enabled;
    this.setEnabled(false);
    try {
      move();
    } finally {
      this.setEnabled(was);
    }
  }

  /** The view changed: show (or move) the pictures, and bring the live layer back once the view is still. */
  viewChanged(view: View): void {
    this.lastView = view;
    if (!this.enabled || !this.drawing) return;
    const t = this.targets();
    if (!t) return;
    const { width, height } = t.size();
    if (width <= 0 || height <= 0) return;
    const { sharp, coarse } = this.pictures;
    const covers = (p: Picture) => this.covers(p.shot, view, width, height);
    if (!this.shown && !covers(sharp) && !covers(coarse)) {
      // Nothing drawn ahead fits (the board has only just changed): the sharp picture is finished now.
      this.drawNow(t, view, width, height);
      if (!covers(sharp)) return;
    }
    if (!this.shown) {
      this.shown = true;
      hideLayer(t.layer, true);
    }
    this.place(view, width, height);
    if (!covers(sharp)) this.redraw('sharp', view, width, height);
    else if (!covers(coarse)) this.redraw('coarse', view, width, height);
    this.settle();
  }

  /** Shows the live layer again at once. */
  end(): void {
    this.cancelSettle();
    if (!this.shown) return;
    this.shown = false;
    this.pictures.sharp.surface?.show(false);
    this.pictures.coarse.surface?.show(false);
    const t = this.targets();
    if (t) {
      // The hidden layer stood still (moving it costs a walk over all it holds): it catches up now.
      if (this.lastView) t.layer.style.transform = viewTransform(this.lastView);
      hideLayer(t.layer, false);
    }
    this.drawAheadSoon();
  }

  dispose(): void {
    this.end();
    this.cancelAhead();
    for (const p of Object.values(this.pictures)) {
      this.drop(p);
      p.surface?.dispose();
      p.surface = null;
    }
  }

  /** Whether `shot` covers the board's view (the part of it that holds anything). */
  private covers(shot: Shot | null | undefined, view: View, width: number, height: number): boolean {
    return !!shot && shotCovers(shot, view, width, height, this.drawing?.content ?? null);
  }

  /** Forgets a picture's shot and stops the drawing on its way. */
  private drop(p: Picture): void {
    p.job?.run.cancel();
    p.job = null;
    p.shot = null;
  }

  /** Puts each picture where the board shows at `view`; the coarse one only where the sharp one leaves a gap. */
  private place(view: View, width: number, height: number): void {
    const { sharp, coarse } = this.pictures;
    for (const p of [sharp, coarse]) {
      if (!p.shot || !p.surface) continue;
      const at = shotTransform(p.shot, view);
      p.surface.place(`translate(${at.x}px, ${at.y}px) scale(${at.k})`);
    }
    const sharpCovers = this.covers(sharp.shot, view, width, height);
    sharp.surface?.show(!!sharp.shot);
    coarse.surface?.show(!!coarse.shot && !sharpCovers);
  }

  /** The sharp picture at `view`, drawn to its end at once: what a gesture shows when nothing was drawn ahead. */
  private drawNow(t: SnapshotTargets, view: View, width: number, height: number): void {
    const p = this.pictures.sharp;
    const running = p.job && this.covers(p.job.shot, view, width, height) ? p.job : null;
    if (running) running.finish();
    else this.start('sharp', t, view, width, height, true);
  }

  private redraw(kind: Kind, view: View, width: number, height: number): void {
    const p = this.pictures[kind];
    // A picture on its way that will fit is left to finish.
    if (p.job && this.covers(p.job.shot, view, width, height)) return;
    const t = this.targets();
    if (t) this.start(kind, t, view, width, height, false);
  }

  private start(kind: Kind, t: SnapshotTargets, view: View, width: number, height: number, now: boolean): void {
    const drawing = this.drawing;
    if (!drawing) return;
    const p = this.pictures[kind];
    p.job?.run.cancel();
    p.job = null;
    const area = shotArea(view, width, height, kind === 'sharp' ? 1 + 2 * MARGIN : COARSE_SPAN, drawing.content);
    p.surface ??= this.makeSurface(t.container, `rm-snapshot rm-snapshot-${kind}`);
    if (!area) {
      // Nothing of the board lies there: an empty picture covers it.
      p.surface.release();
      p.shot = { view, left: 0, top: 0, width: 0, height: 0 };
      return;
    }
    const plan = planOf(view, area, kind === 'sharp' ? MAX_PIXELS : COARSE_PIXELS);
    const surface = p.surface;
    let drawn = true;
    // Even sizing and clearing the canvas waits for the first slice: started in a gesture's frame, it would lengthen it.
    const steps = (function* () {
      const ctx = surface.begin(plan.pixels.width, plan.pixels.height);
      if (!ctx) return void (drawn = false);
      yield;
      const inner = drawing.steps(ctx, plan.extent, plan.scale);
      while (!inner.next().done) yield;
    })();
    const done = () => {
      if (p.job !== job) return;
      p.job = null;
      if (!drawn) return;
      p.shot = plan.shot;
      p.surface?.present(plan.shot.width, plan.shot.height);
      const size = this.targets()?.size();
      if (this.shown && this.lastView && size) this.place(this.lastView, size.width, size.height);
      this.next();
    };
    const job: NonNullable<Picture['job']> = {
      shot: plan.shot,
      run: { cancel: () => undefined, done: false },
      finish: () => {
        job.run.cancel();
        while (!steps.next().done);
        done();
      },
    };
    p.job = job;
    if (now) job.finish();
    else job.run = runInSlices(steps, done);
  }

  /** After a picture is done: the other one, when it is missing or no longer fits the view. */
  private next(): void {
    if (!this.enabled || !this.drawing) return;
    const t = this.targets();
    if (!t) return;
    const { width, height } = t.size();
    if (width <= 0 || height <= 0) return;
    const view = this.lastView && this.shown ? this.lastView : this.currentView();
    const content = this.drawing.content;
    for (const kind of ['sharp', 'coarse'] as const) {
      const p = this.pictures[kind];
      if (p.job) return;
      // Drawn ahead, the sharp picture is of the view's zoom and leaves room for a pan every way.
      const ahead = kind === 'sharp' && !this.shown;
      const pad = ahead ? (Math.min(width, height) * MARGIN) / 2 : 0;
      const fits = p.shot && shotCovers(p.shot, view, width, height, content, pad) && (!ahead || p.shot.view.zoom === view.zoom);
      if (!fits) {
        this.start(kind, t, view, width, height, false);
        return;
      }
    }
  }

  private drawAheadSoon(): void {
    this.cancelAhead();
    if (!this.enabled || typeof setTimeout === 'undefined') return;
    this.aheadTimer = setTimeout(() => {
      this.aheadTimer = null;
      if (!this.shown) this.next();
    }, AHEAD_MS);
  }

  private cancelAhead(): void {
    if (this.aheadTimer !== null) clearTimeout(this.aheadTimer);
    this.aheadTimer = null;
  }

  /**
   * The live layer comes back once the view has been still for a while and
   * for two whole frames: on a slow machine a frame can outlast the while,
   * and the gesture is still going on.
   */
  private settle(): void {
    this.cancelSettle();
    this.settleTimer = setTimeout(() => {
      this.settleTimer = null;
      if (typeof requestAnimationFrame === 'undefined') return this.end();
      this.frame = requestAnimationFrame(() => {
        this.frame = requestAnimationFrame(() => {
          this.frame = 0;
          this.end();
        });
      });
    }, SETTLE_MS);
  }

  private cancelSettle(): void {
    if (this.settleTimer !== null) clearTimeout(this.settleTimer);
    this.settleTimer = null;
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
  }
}
