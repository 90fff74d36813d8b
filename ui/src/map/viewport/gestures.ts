// The wheel on the board and the first view when the map opens.
import { extentOf, overlaps, type Box } from '../geometry/box';
import type { CoveredMargins, MapViewport } from './MapViewport';

const LINE_PIXELS = 16;

interface WheelLike {
  deltaX: number;
  deltaY: number;
  deltaMode: number;
  ctrlKey: boolean;
  metaKey?: boolean;
  clientX: number;
  clientY: number;
  preventDefault(): void;
}

/** The zoom factor of a wheel's vertical delta. */
export function wheelZoomFactor(deltaY: number, deltaMode: number, ctrl: boolean): number {
  const d = Math.max(-240, Math.min(240, deltaY * (deltaMode === 1 ? LINE_PIXELS : 1)));
  return Math.exp(-d * (ctrl ? 0.008 : 0.0016));
}

/**
 * A wheel on the board: pans with a horizontal part and no Ctrl, else
 * zooms around the pointer. `scrollsText` answers whether the event is over
 * the scrollable text of a selected item, which then scrolls instead.
 */
export function handleMapWheel(event: WheelLike, viewport: MapViewport, scrollsText: () => boolean = () => false): void {
  if (!event.ctrlKey && scrollsText()) return;
  event.preventDefault();
  const unit = event.deltaMode === 1 ? LINE_PIXELS : 1;
  if (event.deltaX !== 0 && !event.ctrlKey) {
    viewport.panBy(-event.deltaX * unit, -event.deltaY * unit);
    return;
  }
  const { left, top } = viewport.size();
  viewport.zoomAt({ x: event.clientX - left, y: event.clientY - top }, wheelZoomFactor(event.deltaY, event.deltaMode, event.ctrlKey));
}

/**
 * The first view of an opening (without a focus character): a remembered
 * view stays when it shows any of the boxes; otherwise the view fits them
 * at once.
 */
export function applyFirstView(viewport: MapViewport, boxes: readonly Box[], margins: CoveredMargins): void {
  if (viewport.remembered) {
    const shown = viewport.shownBox();
    if (boxes.some((b) => overlaps(b, shown))) return;
  }
  viewport.fit(extentOf(boxes), margins, 1.1, false);
}
