// A press on the board becomes one gesture: a pan, a pen stroke, erasing,
// joining two things, resizing an item, bending a line, moving cards and
// items, or a marquee. A gesture starts once the pointer has moved 4 px;
// Escape or a cancelled pointer ends it with nothing applied.
import type { Box, Point } from '../geometry/box';
import { contains, grow, overlaps } from '../geometry/box';
import { bendFromPoint } from '../geometry/curve';
import type { GestureState, Scene } from '../geometry/scene';
import { addItems, deleteFromMap, join, moveNodes, setBend, setItemBox, type Edit } from '../model/edits';
import type { MapData } from '../model/types';
import { MAP_ITEM_KINDS } from '../model/vocabulary';
import { distanceToDrawing, drawingFromStroke } from '../geometry/drawing';
import type { Handle } from './BoardNodes';
import type { MapViewport, View } from '../viewport/MapViewport';

export type Tool = 'hand' | 'select' | 'draw' | 'erase';

/** What the board shows of a gesture in progress besides the scene's own gesture state. */
export interface BoardGesture extends GestureState {
  joining?: { from: string; point: Point; target: string | null } | null;
  marquee?: Box | null;
  stroke?: Point[] | null;
  erased?: string[] | null;
  panning?: boolean;
}

export interface PointerContext {
  data: MapData;
  scene: Scene;
  view: View;
  control: Pick<MapViewport, 'set' | 'toMap' | 'panBy'>;
  /** The board element's place on the screen, for scrolling at its edges. */
  boardRect(): { left: number; top: number; right: number; bottom: number };
  tool: Tool;
  spaceHeld: boolean;
  locked: boolean;
  selection: string[];
  pen: { color: string; size: number };
  change(edit: Edit, group?: string): void;
  select(ids: string[]): void;
  setGesture(g: BoardGesture | null): void;
  /** Any animation of the view stops. */
  stopAnimation(): void;
}

const THRESHOLD = 4;
const EDGE_BAND = 36;
const EDGE_STEP = 12;

/** How far a pointer near a board edge scrolls the view in one frame (0 away from the edges). */
export function edgeScroll(pointer: number, low: number, high: number): number {
  if (pointer < low + EDGE_BAND) return (EDGE_STEP * (low + EDGE_BAND - Math.max(low, pointer))) / EDGE_BAND;
  if (pointer > high - EDGE_BAND) return (-EDGE_STEP * (Math.min(high, pointer) - (high - EDGE_BAND))) / EDGE_BAND;
  return 0;
}

function thingAt(target: Element | null): { node?: string; line?: string; join?: string; handle?: Handle; handleOf?: string } {
  const el = target?.closest('[data-join],[data-handle],[data-line],[data-node]');
  if (!el) return {};
  const d = (el as HTMLElement).dataset;
  if (d.join) return { join: d.join };
  if (d.handle) return { handle: d.handle as Handle, handleOf: d.handleOf };
  if (d.line) return { line: d.line };
  return { node: d.node };
}

const modified = (e: { shiftKey: boolean; ctrlKey: boolean; metaKey: boolean }) => e.shiftKey || e.ctrlKey || e.metaKey;

function toggle(selection: string[], id: string): string[] {
  return selection.includes(id) ? selection.filter((x) => x !== id) : [...selection, id];
}

/** The box an edge or corner handle gives, within the kind's minimum size. */
export function resizedBox(start: Box, handle: Handle, dx: number, dy: number, min: { w: number; h: number }, keepRatio: boolean): Box {
  const west = handle.includes('w');
  const east = handle.includes('e');
  const north = handle.startsWith('n');
  const south = handle.startsWith('s');
  let w = start.w + (east ? dx : west ? -dx : 0);
  let h = start.h + (south ? dy : north ? -dy : 0);
  if (keepRatio) {
    const ratio = Math.max(w / start.w, h / start.h, min.w / start.w, min.h / start.h);
    w = start.w * ratio;
    h = start.h * ratio;
  } else {
    w = Math.max(min.w, w);
    h = Math.max(min.h, h);
  }
  const x = west ? start.x + start.w - w : start.x;
  const y = north ? start.y + start.h - h : start.y;
  return { x: Math.round(x), y: Math.round(y), w: Math.round(w), h: Math.round(h) };
}

export function beginPointer(event: PointerEvent, ctx: () => PointerContext): void {
  if (event.button !== 0 && event.button !== 1) return;
  const target = event.target as Element;
  if (target.closest('input, textarea, select, button, [contenteditable="true"]')) return;
  const c = ctx();
  c.stopAnimation();
  const start = { x: event.clientX, y: event.clientY };
  const startMap = c.control.toMap(start.x, start.y);
  const startView = c.view;
  const zoom = c.view.zoom;
  const hit = thingAt(target);
  type Kind = 'pan' | 'stroke' | 'erase' | 'join' | 'resize' | 'bend' | 'move' | 'marquee';
  let kind: Kind;
  let clickSelects = false;
  if (event.button === 1) kind = 'pan';
  else if (!c.locked && c.tool === 'draw' && !c.spaceHeld) kind = 'stroke';
  else if (!c.locked && c.tool === 'erase' && !c.spaceHeld) kind = 'erase';
  else if (c.locked) {
    kind = 'pan';
    clickSelects = true;
  } else if (hit.join) kind = 'join';
  else if (hit.handle) kind = 'resize';
  else if (hit.line) kind = 'bend';
  else if (hit.node) kind = 'move';
  else if ((c.tool === 'hand' || c.spaceHeld) && !event.shiftKey) kind = 'pan';
  else kind = 'marquee';
  if (kind !== 'pan' || hit.node || hit.line) event.preventDefault();

  const pressed = hit.node ?? hit.line ?? null;
  const stroke: Point[] = [startMap];
  let lastStroke = start;
  const erased = new Set<string>();
  const moving = pressed && c.selection.includes(pressed) ? c.selection.filter((id) => c.scene.boxes.has(id)) : pressed ? [pressed] : [];
  const resizing = hit.handleOf ? c.data.map.items.find((i) => i.id === hit.handleOf) : undefined;
  const link = hit.line ? c.scene.links.find((l) => l.id === hit.line) : undefined;
  let moved = false;
  let latest: BoardGesture | null = null;
  const show = (g: BoardGesture | null) => {
    latest = g;
    c.setGesture(g);
  };

  const eraseAt = (p: Point) => {
    for (const item of c.scene.items) {
      if (item.kind !== 'drawing') continue;
      if (distanceToDrawing(item, p) <= 9 / zoom + item.size / 2) erased.add(item.id);
    }
    show({ erased: [...erased] });
  };
  if (kind === 'erase') eraseAt(startMap);
  if (kind === 'stroke') show({ stroke: [...stroke] });

  const targetAt = (p: Point, from: string): string | null => {
    for (const ch of c.scene.cast) if (ch.id !== from && contains(grow(c.scene.boxes.get(ch.id)!, 8), p)) return ch.id;
    for (let i = c.scene.items.length - 1; i >= 0; i--) {
      const item = c.scene.items[i];
      if (item.id !== from && contains(grow(c.scene.boxes.get(item.id)!, 8), p)) return item.id;
    }
    return null;
  };

  const onMove = (ev: PointerEvent) => {
    const events = typeof ev.getCoalescedEvents === 'function' && ev.getCoalescedEvents().length ? ev.getCoalescedEvents() : [ev];
    if (kind === 'stroke') {
      for (const e of events) {
        if (Math.hypot(e.clientX - lastStroke.x, e.clientY - lastStroke.y) < 2) continue;
        lastStroke = { x: e.clientX, y: e.clientY };
        stroke.push(c.control.toMap(e.clientX, e.clientY));
      }
      show({ stroke: [...stroke] });
      return;
    }
    if (kind === 'erase') {
      for (const e of events) eraseAt(c.control.toMap(e.clientX, e.clientY));
      return;
    }
    if (!moved && Math.hypot(ev.clientX - start.x, ev.clientY - start.y) < THRESHOLD) return;
    moved = true;
    last = ev;
    if (kind !== 'pan' && !scrolling) scrolling = requestAnimationFrame(scrollAtEdges);
    follow(ev);
  };

  // Near an edge the view scrolls every frame and the gesture follows it.
  let last: PointerEvent | null = null;
  let scrolling = 0;
  const scrollAtEdges = () => {
    scrolling = 0;
    if (!last || finished) return;
    const r = c.boardRect();
    const sx = edgeScroll(last.clientX, r.left, r.right);
    const sy = edgeScroll(last.clientY, r.top, r.bottom);
    if (sx || sy) {
      c.control.panBy(sx, sy);
      follow(last);
    }
    scrolling = requestAnimationFrame(scrollAtEdges);
  };

  const follow = (ev: PointerEvent) => {
    const p = c.control.toMap(ev.clientX, ev.clientY);
    const dx = p.x - startMap.x;
    const dy = p.y - startMap.y;
    switch (kind) {
      case 'pan':
        c.control.set({ zoom: startView.zoom, x: startView.x + ev.clientX - start.x, y: startView.y + ev.clientY - start.y });
        if (!latest?.panning) show({ panning: true });
        break;
      case 'move':
        show({ moving: { ids: moving, dx: Math.round(dx), dy: Math.round(dy) } });
        break;
      case 'join':
        show({ joining: { from: hit.join!, point: p, target: targetAt(p, hit.join!) } });
        break;
      case 'resize': {
        if (!resizing) break;
        const info = MAP_ITEM_KINDS[resizing.kind];
        const keep = resizing.kind === 'image' || resizing.kind === 'drawing';
        const box = resizedBox({ x: resizing.x, y: resizing.y, w: resizing.width, h: resizing.height }, hit.handle!, dx, dy, { w: info.minWidth, h: info.minHeight }, keep);
        show({ sizing: { id: resizing.id, box } });
        break;
      }
      case 'bend': {
        if (!link) break;
        const a = c.scene.boxes.get(link.from);
        const b = c.scene.boxes.get(link.to);
        if (a && b) show({ bending: { id: link.id, bend: bendFromPoint(link, a, b, p) } });
        break;
      }
      case 'marquee':
        show({ marquee: { x: Math.min(startMap.x, p.x), y: Math.min(startMap.y, p.y), w: Math.abs(p.x - startMap.x), h: Math.abs(p.y - startMap.y) } });
        break;
    }
  };

  let finished = false;
  const finish = (apply: boolean, ev?: PointerEvent) => {
    finished = true;
    if (scrolling) cancelAnimationFrame(scrolling);
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    window.removeEventListener('pointercancel', onCancel);
    window.removeEventListener('keydown', onKey, true);
    const g = latest;
    show(null);
    if (!apply || !ev) return;
    const now = ctx();
    const mod = modified(ev);
    switch (kind) {
      case 'stroke':
        now.change(addItems([drawingFromStroke(stroke, now.pen.color, now.pen.size)]));
        return;
      case 'erase':
        if (erased.size) now.change(deleteFromMap([...erased]));
        return;
      case 'pan':
        if (!moved) now.select(clickSelects && pressed ? [pressed] : []);
        return;
      case 'move':
        if (!moved) {
          now.select(mod ? toggle(now.selection, pressed!) : [pressed!]);
          return;
        }
        if (!now.selection.includes(pressed!)) now.select(moving);
        if (g?.moving && (g.moving.dx || g.moving.dy)) now.change(moveNodes(moving, g.moving.dx, g.moving.dy));
        return;
      case 'join':
        if (moved && g?.joining?.target) {
          const made = join(now.data, g.joining.from, g.joining.target);
          now.change(made.edit);
          now.select([made.id]);
        }
        return;
      case 'resize':
        if (moved && g?.sizing) now.change(setItemBox(g.sizing.id, { x: g.sizing.box.x, y: g.sizing.box.y, width: g.sizing.box.w, height: g.sizing.box.h }));
        return;
      case 'bend':
        if (!moved) now.select(mod ? toggle(now.selection, pressed!) : [pressed!]);
        else if (g?.bending) now.change(setBend(g.bending.id, g.bending.bend));
        return;
      case 'marquee': {
        if (!moved || !g?.marquee) {
          now.select([]);
          return;
        }
        const inside = [...now.scene.boxes].filter(([, b]) => overlaps(b, g.marquee!)).map(([id]) => id);
        now.select(mod ? [...new Set([...now.selection, ...inside])] : inside);
        return;
      }
    }
  };
  const onUp = (ev: PointerEvent) => finish(true, ev);
  const onCancel = () => finish(false);
  const onKey = (ev: KeyboardEvent) => {
    if (ev.key !== 'Escape') return;
    ev.preventDefault();
    ev.stopPropagation();
    if (kind === 'pan' && moved) c.control.set(startView);
    finish(false);
  };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
  window.addEventListener('pointercancel', onCancel);
  window.addEventListener('keydown', onKey, true);
}
