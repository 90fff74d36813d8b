// The board's pictures for pans and zooms: the scene drawn as the picture
// export draws it, kept in step with what the board shows, and the
// snapshot that shows them while the view moves.
import { useEffect, useLayoutEffect, useMemo, useRef, type RefObject } from 'react';
import type { DocumentSummary } from '../../api/types';
import { drawMapSteps, type DrawMapOptions } from '../export/drawMap';
import { pictureExtent } from '../export/exportMapImage';
import type { Scene } from '../geometry/scene';
import { GestureSnapshot } from '../viewport/gestureSnapshot';
import type { MapViewport } from '../viewport/MapViewport';

export interface BoardPictureInput {
  control: MapViewport;
  board: RefObject<HTMLElement | null>;
  layer: RefObject<HTMLElement | null>;
  /** Where the pictures' canvases go. */
  pictures: RefObject<HTMLElement | null>;
  scene: Scene<{ id: string; name?: string; color?: string }> | null;
  background: string;
  dark: boolean;
  labels: boolean;
  binder: DocumentSummary[];
  /** While a gesture changes the board itself, the live board shows. */
  enabled: boolean;
  /** Whether a pointer gesture (a drag pan among them) is going on: once it ends, the live board shows at once. */
  gesturing: boolean;
}

/** The loaded pictures of the board's items and cards, by their id. */
function loadedPictures(layer: HTMLElement): Map<string, HTMLImageElement> {
  const found = new Map<string, HTMLImageElement>();
  for (const img of layer.querySelectorAll<HTMLImageElement>('[data-node] img')) {
    const id = img.closest<HTMLElement>('[data-node]')?.dataset.node;
    if (id && img.complete && img.naturalWidth > 0) found.set(id, img);
  }
  return found;
}

export function useBoardPicture(input: BoardPictureInput): GestureSnapshot {
  const { control, board, layer, pictures, scene, background, dark, labels, binder, enabled, gesturing } = input;
  const snapshot = useMemo(
    () =>
      new GestureSnapshot(
        () => (pictures.current && layer.current && board.current ? { container: pictures.current, layer: layer.current, size: () => control.size() } : null),
        () => control.view,
      ),
    [control, board, layer, pictures],
  );
  useEffect(() => {
    const off = control.subscribe((v) => snapshot.viewChanged(v));
    return () => {
      off();
      snapshot.dispose();
    };
  }, [control, snapshot]);

  const content = useMemo(() => (scene ? pictureExtent(scene) : null), [scene]);
  // Only a change of what the pictures show brings the live layer back (`setBoard` ends them): a render for anything
  // else, such as a drag pan's own state, leaves the pictures showing, or the next move would draw them again.
  useLayoutEffect(() => {
    snapshot.setEnabled(enabled);
    snapshot.setBoard([scene, background, dark, labels, binder], scene ? {
      content,
      steps: (ctx, extent, scale) => {
        const shown = layer.current ? loadedPictures(layer.current) : new Map<string, HTMLImageElement>();
        const options: DrawMapOptions = {
          background,
          dark,
          labels,
          noGround: true,
          pictureOf: (id) => shown.get(id) ?? null,
          documentTitle: (id) => binder.find((r) => r.id === id)?.title ?? '',
        };
        return drawMapSteps(ctx, scene, extent, scale, options);
      },
    } : null);
  }, [snapshot, enabled, scene, background, dark, labels, binder, content, layer]);
  const wasGesturing = useRef(false);
  useLayoutEffect(() => {
    if (wasGesturing.current && !gesturing) snapshot.end();
    wasGesturing.current = gesturing;
  }, [snapshot, gesturing]);
  return snapshot;
}
