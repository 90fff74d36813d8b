// The workspace's columns: binder and inspector shown or hidden and their
// widths (kept on this computer), and the zoom of the body.
import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { readFlag, writeFlag, writeNumber } from '../shell/localState';

export const COLUMN_MIN = 160;
export const COLUMN_MAX = 900;
export const EDITOR_MIN = 320;
export const BINDER_DEFAULT = 240;
export const INSPECTOR_DEFAULT = 300;
export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 2;

export type Column = 'binder' | 'inspector';

const KEYS = {
  binder: { open: 'wm.binder.open', width: 'wm.binder.width', fallback: BINDER_DEFAULT },
  inspector: { open: 'wm.inspector.open', width: 'wm.inspector.width', fallback: INSPECTOR_DEFAULT },
};

/** A stored width read by its leading integer; missing or out of range gives the default. */
export function storedWidth(column: Column): number {
  let text: string | null = null;
  try {
    text = localStorage.getItem(KEYS[column].width);
  } catch {
    text = null;
  }
  const n = text === null ? NaN : Number.parseInt(text, 10);
  return Number.isFinite(n) && n >= COLUMN_MIN && n <= COLUMN_MAX ? n : KEYS[column].fallback;
}

/** The largest width a column may be dragged to in this window. */
export function maxColumnWidth(windowWidth: number, otherOpenWidth: number): number {
  return Math.max(COLUMN_MIN, Math.min(COLUMN_MAX, windowWidth - otherOpenWidth - EDITOR_MIN));
}

export interface PanelLayout {
  binderOpen: boolean;
  inspectorOpen: boolean;
  binderWidth: number;
  inspectorWidth: number;
  zoom: number;
  toggle(column: Column): void;
  setWidth(column: Column, width: number): void;
  setZoom(zoom: number): void;
  resetWidths(): void;
  /** A drag of a column's resize handle, from the press on it. */
  startResize(column: Column, event: ReactMouseEvent<HTMLElement>): void;
}


export function usePanelLayout(): PanelLayout {
  const [binderOpen, setBinderOpen] = useState(() => readFlag(KEYS.binder.open, true));
  const [inspectorOpen, setInspectorOpen] = useState(() => readFlag(KEYS.inspector.open, true));
  const [binderWidth, setBinderWidth] = useState(() => storedWidth('binder'));
  const [inspectorWidth, setInspectorWidth] = useState(() => storedWidth('inspector'));
  const [zoom, setZoomState] = useState(1);

  const toggle = useCallback((column: Column) => {
    const set = column === 'binder' ? setBinderOpen : setInspectorOpen;
    set((open) => {
      writeFlag(KEYS[column].open, !open);
      return !open;
    });
  }, []);

  const setWidth = useCallback((column: Column, width: number) => {
    const clamped = Math.round(Math.min(COLUMN_MAX, Math.max(COLUMN_MIN, width)));
    writeNumber(KEYS[column].width, clamped);
    (column === 'binder' ? setBinderWidth : setInspectorWidth)(clamped);
  }, []);

  const resetWidths = useCallback(() => {
    try {
      localStorage.removeItem(KEYS.binder.width);
      localStorage.removeItem(KEYS.inspector.width);
    } catch {
      // Forgetting view state is harmless.
    }
    setBinderWidth(BINDER_DEFAULT);
    setInspectorWidth(INSPECTOR_DEFAULT);
  }, []);

  const setZoom = useCallback((value: number) => {
    setZoomState(Math.round(Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, value)) * 10) / 10);
  }, []);

  const widths = useRef({ binderOpen, inspectorOpen, binderWidth, inspectorWidth });
  widths.current = { binderOpen, inspectorOpen, binderWidth, inspectorWidth };
  const stopDrag = useRef<(() => void) | null>(null);
  useEffect(() => () => stopDrag.current?.(), []);

  const startResize = useCallback(
    (column: Column, event: ReactMouseEvent<HTMLElement>) => {
      event.preventDefault();
      const w = widths.current;
      const handle = event.currentTarget;
      const startX = event.clientX;
      const startWidth = column === 'binder' ? w.binderWidth : w.inspectorWidth;
      const other =
        column === 'binder' ? (w.inspectorOpen ? w.inspectorWidth : 0) : w.binderOpen ? w.binderWidth : 0;
      const upper = maxColumnWidth(window.innerWidth, other);
      handle.classList.add('active');
      document.body.classList.add('col-resizing');
      const move = (e: MouseEvent) => {
        const delta = e.clientX - startX;
        setWidth(column, Math.min(upper, column === 'binder' ? startWidth + delta : startWidth - delta));
      };
      const stop = () => {
        handle.classList.remove('active');
        document.body.classList.remove('col-resizing');
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', stop);
        stopDrag.current = null;
      };
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', stop);
      stopDrag.current = stop;
    },
    [setWidth],
  );

  return { binderOpen, inspectorOpen, binderWidth, inspectorWidth, zoom, toggle, setWidth, setZoom, resetWidths, startResize };
}
