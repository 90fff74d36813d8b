// Skipping the paint of blocks out of view (content-visibility) keeps typing
// fast in a long text, but WebKitGTK (2.50) then draws only the block that
// holds the caret and leaves the rest of an edited text blank. So it is used
// only where the engine draws it correctly: Blink.
export function markPaintSkipping(root: HTMLElement = document.documentElement, userAgent = navigator.userAgent): void {
  if (/Chrom(e|ium)\//.test(userAgent)) root.dataset.paintSkipping = '';
  else delete root.dataset.paintSkipping;
}
