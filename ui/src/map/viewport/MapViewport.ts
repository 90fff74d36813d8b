// The movable, zoomable view onto the map's board: its state and memory per
// project, animated moves, the conversions between screen and board, and
// zooming, fitting, going to and revealing things. A change of view only
// tells its listeners (which move a transform); it never rebuilds a scene.
import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { readText, writeText } from '../../shell/localState';
import type { Box, Point } from '../geometry/box';

export interface View {
  /** Screen position of the board's origin, in pixels from the board element's top-left corner. */
  x: number;
  y: number;
  zoom: number;
}

/** The parts of the board element hidden under floating controls. */
export interface CoveredMargins {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export const NO_MARGINS: CoveredMargins = { left: 0, right: 0, top: 0, bottom: 0 };
export const ZOOM_MIN = 0.12;
export const ZOOM_MAX = 3;
export const VIEW_STORAGE_PREFIX = 'wm.map.view.';
const ANIMATION_MS = 360;
const STORE_DELAY_MS = 300;

export const clampZoom = (zoom: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
export const easeOut = (p: number) => 1 - (1 - p) ** 3;

/** A stored view, or null when it does not parse or holds a number that is not finite. */
export function parseStoredView(text: string | null): View | null {
  if (text === null) return null;
  try {
    const v: unknown = JSON.parse(text);
    if (!v || typeof v !== 'object') return null;
    const { x, y, zoom } = v as Record<string, unknown>;
    if (![x, y, zoom].every((n) => typeof n === 'number' && Number.isFinite(n))) return null;
    return { x: x as number, y: y as number, zoom: clampZoom(zoom as number) };
  } catch {
    return null;
  }
}

export function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

/** What the viewport needs of the board element. */
export interface BoardElement {
  getBoundingClientRect(): { left: number; top: number; width: number; height: number };
}

type Listener = (view: View) => void;

export class MapViewport {
  private current: View;
  /** Whether the view came from storage when the map opened. */
  readonly remembered: boolean;
  private board: BoardElement | null = null;
  /** The board's rectangle, read once and again only after the board was resized: no layout read per frame. */
  private rect: { width: number; height: number; left: number; top: number } | null = null;
  private resized: ResizeObserver | null = null;
  private readonly listeners = new Set<Listener>();
  private frame = 0;
  private storeTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly storageKey: string | null,
    private readonly reducedMotion: () => boolean = prefersReducedMotion,
  ) {
    const stored = storageKey ? parseStoredView(readText(storageKey)) : null;
    this.current = stored ?? { x: 0, y: 0, zoom: 1 };
    this.remembered = stored !== null;
  }

  get view(): View {
    return this.current;
  }

  get animating(): boolean {
    return this.frame !== 0;
  }

  attach(board: BoardElement | null): void {
    if (board === this.board) return;
    this.resized?.disconnect();
    this.resized = null;
    this.board = board;
    this.rect = null;
    // The board fills the map's window-sized root, so it moves only when it is resized.
    if (board && typeof ResizeObserver !== 'undefined' && typeof Element !== 'undefined' && board instanceof Element) {
      this.resized = new ResizeObserver(() => (this.rect = null));
      this.resized.observe(board);
    }
  }

  /** The board element's size and place (0 x 0 before it is attached). */
  size(): { width: number; height: number; left: number; top: number } {
    if (this.rect) return this.rect;
    const r = this.board?.getBoundingClientRect();
    if (!r) return { width: 0, height: 0, left: 0, top: 0 };
    const rect = { width: r.width, height: r.height, left: r.left, top: r.top };
    if (this.resized) this.rect = rect;
    return rect;
  }

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Stops any animation and shows the view at once. */
  set(view: View): void {
    this.stop();
    this.show(view);
  }

  stop(): void {
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
  }

  /** The board point under a screen (client) position. */
  toMap(screenX: number, screenY: number): Point {
    const { left, top } = this.size();
    const v = this.current;
    return { x: (screenX - left - v.x) / v.zoom, y: (screenY - top - v.y) / v.zoom };
  }

  /** The centre of the visible board, in board-element pixels. */
  center(m: CoveredMargins = NO_MARGINS): Point {
    const { width, height } = this.size();
    return { x: (m.left + width - m.right) / 2, y: (m.top + height - m.bottom) / 2 };
  }

  /** The centre of the visible board, in board units. */
  centerOnMap(m: CoveredMargins = NO_MARGINS): Point {
    const c = this.center(m);
    const v = this.current;
    return { x: (c.x - v.x) / v.zoom, y: (c.y - v.y) / v.zoom };
  }

  /** The part of the board the element shows, in board units. */
  shownBox(m: CoveredMargins = NO_MARGINS): Box {
    const { width, height } = this.size();
    const v = this.current;
    return {
      x: (m.left - v.x) / v.zoom,
      y: (m.top - v.y) / v.zoom,
      w: Math.max(0, width - m.left - m.right) / v.zoom,
      h: Math.max(0, height - m.top - m.bottom) / v.zoom,
    };
  }

  panBy(dx: number, dy: number): void {
    this.stop();
    const v = this.current;
    this.show({ x: v.x + dx, y: v.y + dy, zoom: v.zoom });
  }

  /** Zooms by the factor, keeping the board point under `point` (board-element pixels) where it is. */
  zoomAt(point: Point, factor: number, animated = false): void {
    const v = this.target();
    const zoom = clampZoom(v.zoom * factor);
    const next = {
      x: point.x - ((point.x - v.x) * zoom) / v.zoom,
      y: point.y - ((point.y - v.y) * zoom) / v.zoom,
      zoom,
    };
    this.move(next, animated);
  }

  /** Zooms to the given zoom around `point` (board-element pixels). */
  zoomTo(point: Point, zoom: number, animated = false): void {
    this.zoomAt(point, zoom / this.target().zoom, animated);
  }

  /** Shows the whole box in the visible board, at most at `atMost`; nothing without a box. */
  fit(box: Box | null, m: CoveredMargins = NO_MARGINS, atMost = 1.1, animated = true): void {
    if (!box) return;
    const { width, height } = this.size();
    const roomW = Math.max(80, width - m.left - m.right);
    const roomH = Math.max(80, height - m.top - m.bottom);
    const zoom = clampZoom(Math.min(atMost, roomW / Math.max(1, box.w), roomH / Math.max(1, box.h)));
    this.move(this.centring({ x: box.x + box.w / 2, y: box.y + box.h / 2 }, zoom, m), animated);
  }

  /** Centres a board point in the visible board, zooming in to at least `leastZoom`. */
  goTo(point: Point, m: CoveredMargins = NO_MARGINS, leastZoom = 0.85): void {
    const zoom = clampZoom(Math.max(this.target().zoom, leastZoom));
    this.move(this.centring(point, zoom, m), true);
  }

  /** Scrolls the view just enough to bring the box into the visible board. */
  reveal(box: Box, m: CoveredMargins = NO_MARGINS): void {
    const { width, height } = this.size();
    const v = this.target();
    const shift = (start: number, size: number, near: number, far: number) => {
      if (start < near) return near - start;
      if (start + size > far) return Math.max(far - start - size, near - start);
      return 0;
    };
    const dx = shift(v.x + box.x * v.zoom, box.w * v.zoom, m.left, width - m.right);
    const dy = shift(v.y + box.y * v.zoom, box.h * v.zoom, m.top, height - m.bottom);
    if (dx || dy) this.move({ x: v.x + dx, y: v.y + dy, zoom: v.zoom }, true);
  }

  /** Writes a pending view to storage at once (the map is closing). */
  dispose(): void {
    this.stop();
    this.resized?.disconnect();
    this.resized = null;
    this.rect = null;
    if (this.storeTimer !== null) {
      clearTimeout(this.storeTimer);
      this.storeTimer = null;
      this.store();
    }
    this.listeners.clear();
  }

  private animationTarget: View | null = null;

  /** Where the view is going: the end of a running animation, else the view. */
  private target(): View {
    return this.frame && this.animationTarget ? this.animationTarget : this.current;
  }

  private centring(point: Point, zoom: number, m: CoveredMargins): View {
    const c = this.center(m);
    return { x: c.x - point.x * zoom, y: c.y - point.y * zoom, zoom };
  }

  private move(next: View, animated: boolean): void {
    this.stop();
    if (!animated || this.reducedMotion() || typeof requestAnimationFrame === 'undefined') {
      this.show(next);
      return;
    }
    const from = this.current;
    const start = performance.now();
    this.animationTarget = next;
    const step = (now: number) => {
      const e = easeOut(Math.min(1, (now - start) / ANIMATION_MS));
      const done = e >= 1;
      this.frame = done ? 0 : requestAnimationFrame(step);
      this.show(
        done
          ? next
          : { x: from.x + (next.x - from.x) * e, y: from.y + (next.y - from.y) * e, zoom: from.zoom + (next.zoom - from.zoom) * e },
      );
    };
    this.frame = requestAnimationFrame(step);
  }

  private show(view: View): void {
    const v = { x: view.x, y: view.y, zoom: clampZoom(view.zoom) };
    if (v.x === this.current.x && v.y === this.current.y && v.zoom === this.current.zoom) return;
    this.current = v;
    for (const l of this.listeners) l(v);
    if (this.storageKey) {
      if (this.storeTimer !== null) clearTimeout(this.storeTimer);
      this.storeTimer = setTimeout(() => {
        this.storeTimer = null;
        this.store();
      }, STORE_DELAY_MS);
    }
  }

  private store(): void {
    if (this.storageKey) writeText(this.storageKey, JSON.stringify(this.current));
  }
}

/** Device pixels per CSS pixel, for canvases drawn sharp (1 where the page cannot tell). */
export const deviceRatio = (): number => (typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1);

/** The CSS transform that shows board units through a view. */
export const viewTransform = (v: View) => `translate(${v.x}px, ${v.y}px) scale(${v.zoom})`;

/**
 * The viewport of an open map over the board element, remembering the view
 * under the storage key ("wm.map.view." and the project id). Its `view` is
 * the current one; whatever shows it subscribes and writes its own style
 * or canvas (the board's layers with `useViewTransform`), so a pan or a
 * zoom renders nothing.
 */
export function useMapViewport(board: RefObject<BoardElement | null>, storageKey: string): MapViewport {
  const [viewport] = useState(() => new MapViewport(storageKey));
  useLayoutEffect(() => {
    viewport.attach(board.current);
  });
  useEffect(() => () => viewport.dispose(), [viewport]);
  return viewport;
}

export const viewStorageKey = (projectId: string) => VIEW_STORAGE_PREFIX + projectId;

/**
 * Keeps an element's transform on the view without rendering anything;
 * not while `paused` answers true (whoever paused it puts it right after).
 */
export function useViewTransform(viewport: MapViewport, element: { current: HTMLElement | SVGElement | null }, paused?: () => boolean): void {
  useEffect(() => {
    const apply = (v: View) => {
      const el = element.current;
      if (el && !paused?.()) el.style.transform = viewTransform(v);
    };
    apply(viewport.view);
    return viewport.subscribe(apply);
  }, [viewport, element, paused]);
}
