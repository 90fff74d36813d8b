// A picture drawn once and then only moved about (the board's picture
// during a pan or zoom). It is drawn off screen and handed to its canvas
// as a finished bitmap: a canvas drawn through its own 2D context is copied
// out again for every frame the page composes, a few ms a frame for a
// picture the size of the board, where a handed-over bitmap costs nothing.

const offscreen = () => typeof OffscreenCanvas === 'function';

/** Draws a picture of width × height pixels into the canvas; false when the canvas cannot be drawn. */
export function paintPicture(canvas: HTMLCanvasElement, width: number, height: number, paint: (ctx: CanvasRenderingContext2D) => void): boolean {
  const shown = offscreen() ? canvas.getContext('bitmaprenderer') : null;
  if (shown) {
    const off = new OffscreenCanvas(width, height);
    const ctx = off.getContext('2d');
    if (!ctx) return false;
    // The off-screen context draws as the element's does; the drawing code knows only the latter.
    paint(ctx as unknown as CanvasRenderingContext2D);
    canvas.width = width;
    canvas.height = height;
    shown.transferFromImageBitmap(off.transferToImageBitmap());
    return true;
  }
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return false;
  ctx.clearRect(0, 0, width, height);
  paint(ctx);
  return true;
}

/** Lets go of the picture's memory. */
export function clearPicture(canvas: HTMLCanvasElement): void {
  if (offscreen()) canvas.getContext('bitmaprenderer')?.transferFromImageBitmap(null);
  canvas.width = 0;
  canvas.height = 0;
}
