// While the view moves, the board's drawing layer is shown as one picture of
// itself on a canvas that only follows the view's transform; the live layer
// comes back when the view has been still for a moment. Repainting thousands
// of dashed lines, shadows and gradients every frame is what makes a pan of a
// large map slow; moving one bitmap is cheap.
import type { Box } from '../geometry/box';
import { viewTransform, type View } from './MapViewport';
import { clearPicture, paintPicture } from './shownPicture';

/** Draws the board (without its ground) so that `extent`, in board units, fills the canvas at `scale`. */
export type DrawBoard = (ctx: CanvasRenderingContext2D, extent: Box, scale: number) => void;

export interface SnapshotTargets {
  canvas: HTMLCanvasElement;
  layer: HTMLElement;
  /** The board element's size in CSS pixels. */
  size: () => { width: number; height: number };
}

/** How long the view must be still before the live board shows again. */
export const SETTLE_MS = 160;
/** The picture covers the board element and this part of its size again on every side. */
const MARGIN = 0.5;
/** Zoomed in beyond this since it was drawn, the picture is drawn again (it would look blurred). */
const MAX_STRETCH = 2;
/** The picture's pixel budget, so a large screen at a high pixel ratio stays in memory. */
const MAX_PIXELS = 16_000_000;

interface Shot {
  view: View;
  /** The picture's top-left corner, in board-element pixels, at the shot's view. */
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The CSS transform that puts a picture drawn at `shot.view` where the board shows at `view`. */
export function shotTransform(shot: Shot, view: View): { x: number; y: number; k: number } {
  const k = view.zoom / shot.view.zoom;
  return { x: view.x - k * (shot.view.x - shot.left), y: view.y - k * (shot.view.y - shot.top), k };
}

/** Whether the picture still covers the whole board element at `view`, sharply enough. */
export function shotCovers(shot: Shot, view: View, width: number, height: number): boolean {
  const t = shotTransform(shot, view);
  if (t.k > MAX_STRETCH) return false;
  return t.x <= 0 && t.y <= 0 && t.x + t.k * shot.width >= width && t.y + t.k * shot.height >= height;
}

export class GestureSnapshot {
  private shot: Shot | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private frame = 0;
  private lastView: View | null = null;
  private enabled = true;

  constructor(
    private readonly targets: () => SnapshotTargets | null,
    private readonly draw: () => DrawBoard | null,
  ) {}

  /** Whether the picture shows in place of the live layer (which then does not follow the view). */
  get active(): boolean {
    return this.shot !== null;
  }

  /** Off while a gesture changes the board itself (moving, sizing, joining): the live layer must show it. */
  setEnabled(on: boolean): void {
    this.enabled = on;
    if (!on) this.end();
  }

  /** The view changed: show (or move) the picture, and bring the live layer back once the view is still. */
  viewChanged(view: View): void {
    if (!this.enabled) return;
    this.lastView = view;
    const t = this.targets();
    if (!t) return;
    const { width, height } = t.size();
    if (width <= 0 || height <= 0) return;
    if (!this.shot || !shotCovers(this.shot, view, width, height)) {
      if (!this.take(t, view, width, height)) return;
    }
    const at = shotTransform(this.shot!, view);
    t.canvas.style.transform = `translate(${at.x}px, ${at.y}px) scale(${at.k})`;
    this.settle();
  }

  /**
   * The live layer comes back once the view has been still for a while and
   * for two whole frames: on a slow machine a frame can outlast the while,
   * and the gesture is still going on.
   */
  private settle(): void {
    this.cancelSettle();
    this.timer = setTimeout(() => {
      this.timer = null;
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
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
  }

  /** Shows the live layer again at once. */
  end(): void {
    this.cancelSettle();
    if (!this.shot) return;
    this.shot = null;
    const t = this.targets();
    if (!t) return;
    // The hidden layer stood still (moving it costs a walk over all it holds): it catches up now.
    if (this.lastView) t.layer.style.transform = viewTransform(this.lastView);
    t.layer.style.visibility = '';
    t.canvas.hidden = true;
    // Free the picture's memory between gestures.
    clearPicture(t.canvas);
  }

  private take(t: SnapshotTargets, view: View, width: number, height: number): boolean {
    const draw = this.draw();
    if (!draw) return false;
    const w = Math.ceil(width * (1 + 2 * MARGIN));
    const h = Math.ceil(height * (1 + 2 * MARGIN));
    const ratio = Math.min(typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1, Math.sqrt(MAX_PIXELS / (w * h)));
    const canvas = t.canvas;
    const left = -Math.round(width * MARGIN);
    const top = -Math.round(height * MARGIN);
    const extent = { x: (left - view.x) / view.zoom, y: (top - view.y) / view.zoom, w: w / view.zoom, h: h / view.zoom };
    if (!paintPicture(canvas, Math.round(w * ratio), Math.round(h * ratio), (ctx) => draw(ctx, extent, view.zoom * ratio))) {
      this.end();
      return false;
    }
    canvas.style.width = `${w}px`;
    canvas.style.height = `${h}px`;
    canvas.hidden = false;
    t.layer.style.visibility = 'hidden';
    this.shot = { view, left, top, width: w, height: h };
    return true;
  }

  dispose(): void {
    this.end();
  }
}
