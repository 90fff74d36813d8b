// Where a picture of the board is drawn and shown. A picture is drawn out of
// sight, over several idle moments, while the one before still shows; when
// it is done it takes the old one's place at once. Drawn on an
// OffscreenCanvas and handed to a "bitmaprenderer" canvas, the finished
// picture is shown without being copied; where either is missing, it is
// drawn on a canvas element outside the page that then takes the shown
// one's place in it.

export type PictureContext = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export interface PictureSurface {
  /** Starts a new picture of that many pixels, out of sight; null when no canvas can be had. */
  begin(width: number, height: number): PictureContext | null;
  /** Shows the picture drawn since `begin` in place of the one before, at that size in CSS pixels. */
  present(cssWidth: number, cssHeight: number): void;
  /** Where and whether the shown picture shows. */
  place(transform: string): void;
  show(on: boolean): void;
  /** Frees the pictures' memory. */
  release(): void;
  /** Takes the shown canvas out of the page. */
  dispose(): void;
}

function shownCanvas(doc: Document, className: string): HTMLCanvasElement {
  const canvas = doc.createElement('canvas');
  canvas.className = className;
  canvas.setAttribute('aria-hidden', 'true');
  canvas.hidden = true;
  return canvas;
}

function sizeTo(canvas: { width: number; height: number }, width: number, height: number): void {
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
}

/** Drawn on an OffscreenCanvas, shown by handing its bitmap over. */
class BitmapSurface implements PictureSurface {
  private back: OffscreenCanvas | null = null;
  private backContext: OffscreenCanvasRenderingContext2D | null = null;

  constructor(
    private readonly canvas: HTMLCanvasElement,
    private readonly renderer: ImageBitmapRenderingContext,
  ) {}

  begin(width: number, height: number): PictureContext | null {
    if (!this.back || !this.backContext) {
      this.back = new OffscreenCanvas(width, height);
      this.backContext = this.back.getContext('2d');
      if (!this.backContext) return null;
    }
    sizeTo(this.back, width, height);
    const ctx = this.backContext;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, width, height);
    return ctx;
  }

  present(cssWidth: number, cssHeight: number): void {
    if (!this.back) return;
    const bitmap = this.back.transferToImageBitmap();
    sizeTo(this.canvas, bitmap.width, bitmap.height);
    this.renderer.transferFromImageBitmap(bitmap);
    this.canvas.style.width = `${cssWidth}px`;
    this.canvas.style.height = `${cssHeight}px`;
  }

  place(transform: string): void {
    this.canvas.style.transform = transform;
  }

  show(on: boolean): void {
    if (this.canvas.hidden === on) this.canvas.hidden = !on;
  }

  release(): void {
    this.renderer.transferFromImageBitmap(null);
    this.back = null;
    this.backContext = null;
  }

  dispose(): void {
    this.release();
    this.canvas.remove();
  }
}

/** Drawn on a canvas element outside the page, which then replaces the shown one. */
class SwappedCanvasSurface implements PictureSurface {
  private back: HTMLCanvasElement | null = null;
  private transform = '';

  constructor(private shown: HTMLCanvasElement) {}

  begin(width: number, height: number): PictureContext | null {
    this.back ??= shownCanvas(this.shown.ownerDocument, this.shown.className);
    sizeTo(this.back, width, height);
    const ctx = this.back.getContext('2d');
    if (!ctx) return null;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, width, height);
    return ctx;
  }

  present(cssWidth: number, cssHeight: number): void {
    const next = this.back;
    if (!next) return;
    next.style.width = `${cssWidth}px`;
    next.style.height = `${cssHeight}px`;
    next.style.transform = this.transform;
    next.hidden = this.shown.hidden;
    this.shown.replaceWith(next);
    this.back = this.shown;
    this.shown = next;
  }

  place(transform: string): void {
    this.transform = transform;
    this.shown.style.transform = transform;
  }

  show(on: boolean): void {
    if (this.shown.hidden === on) this.shown.hidden = !on;
  }

  release(): void {
    sizeTo(this.shown, 0, 0);
    this.back = null;
  }

  dispose(): void {
    this.release();
    this.shown.remove();
  }
}

/**
 * A surface whose shown canvas is appended to `container` (later ones lie
 * above earlier ones). `bitmaps` false takes the canvas-element way even
 * where the bitmap way is there.
 */
export function pictureSurface(container: HTMLElement, className: string, bitmaps = true): PictureSurface {
  const canvas = shownCanvas(container.ownerDocument, className);
  container.appendChild(canvas);
  if (bitmaps && typeof OffscreenCanvas !== 'undefined' && typeof OffscreenCanvas.prototype.transferToImageBitmap === 'function') {
    const renderer = canvas.getContext('bitmaprenderer');
    if (renderer) return new BitmapSurface(canvas, renderer);
  }
  return new SwappedCanvasSurface(canvas);
}
