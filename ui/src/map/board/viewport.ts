// The board's view as the map uses it: where the board's origin shows and at
// which zoom, and the moves the controls make.
import { useMemo, useRef, useState, type RefObject } from 'react';
import type { Box, Point } from '../geometry/box';

export interface View {
  x: number;
  y: number;
  zoom: number;
}

export interface Margins {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export interface ViewControl {
  set(view: View): void;
  toMap(clientX: number, clientY: number): Point;
  center(margins: Margins): Point;
  zoomAt(point: Point, factor: number): void;
  fit(box: Box | null, margins: Margins, atMost?: number): void;
  goTo(point: Point, margins: Margins, least?: number): void;
  reveal(box: Box, margins: Margins): void;
}

const MIN_ZOOM = 0.12;
const MAX_ZOOM = 3;
const clampZoom = (z: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));

export function useBoardView(board: RefObject<HTMLElement | null>): { view: View; control: ViewControl } {
  const [view, setView] = useState<View>({ x: 0, y: 0, zoom: 1 });
  const current = useRef(view);
  current.current = view;
  const control = useMemo<ViewControl>(() => {
    const size = () => ({ w: board.current?.clientWidth ?? 0, h: board.current?.clientHeight ?? 0 });
    const set = (v: View) => {
      current.current = v;
      setView(v);
    };
    const center = (m: Margins): Point => {
      const { w, h } = size();
      return { x: (m.left + w - m.right) / 2, y: (m.top + h - m.bottom) / 2 };
    };
    return {
      set,
      center,
      toMap: (cx, cy) => {
        const r = board.current?.getBoundingClientRect();
        const v = current.current;
        return { x: (cx - (r?.left ?? 0) - v.x) / v.zoom, y: (cy - (r?.top ?? 0) - v.y) / v.zoom };
      },
      zoomAt: (p, factor) => {
        const v = current.current;
        const zoom = clampZoom(v.zoom * factor);
        set({ zoom, x: p.x - ((p.x - v.x) * zoom) / v.zoom, y: p.y - ((p.y - v.y) * zoom) / v.zoom });
      },
      fit: (box, m, atMost = 1.1) => {
        if (!box) return;
        const { w, h } = size();
        const rw = Math.max(80, w - m.left - m.right);
        const rh = Math.max(80, h - m.top - m.bottom);
        const zoom = clampZoom(Math.min(atMost, rw / Math.max(1, box.w), rh / Math.max(1, box.h)));
        const c = center(m);
        set({ zoom, x: c.x - (box.x + box.w / 2) * zoom, y: c.y - (box.y + box.h / 2) * zoom });
      },
      goTo: (p, m, least = 0.85) => {
        const zoom = Math.max(current.current.zoom, least);
        const c = center(m);
        set({ zoom, x: c.x - p.x * zoom, y: c.y - p.y * zoom });
      },
      reveal: () => undefined,
    };
  }, [board]);
  return { view, control };
}
