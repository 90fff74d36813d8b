// The minimap at the bottom right: the whole map in 184 x 120 px with the
// part the view shows; pressing or dragging on it moves the view there.
// It is a canvas drawn as the view moves, without rendering anything: the
// boxes are drawn once per scene into a picture of their own, and each
// frame only copies that picture and draws the viewed part over it.
import { useEffect, useMemo, useRef, type PointerEvent } from 'react';
import { translate } from '../../i18n/i18n';
import { extentOf, grow, type Box, type Point } from '../geometry/box';
import type { Scene } from '../geometry/scene';
import { deviceRatio, type MapViewport, type View } from './MapViewport';
import './viewport.css';

export const MINIMAP_WIDTH = 184;
export const MINIMAP_HEIGHT = 120;
const ITEM_FILL = 'rgba(138, 138, 138, 0.35)';
const CARD_FILL = '#7a7266';
const ACCENT = '#2f86c1';

/** The world the minimap shows (the boxes and the viewed part, grown by 40), its scale and origin. */
export function minimapFrame(boxes: Box | null, shown: Box): { scale: number; origin: Point } {
  const world = grow(extentOf(boxes ? [boxes, shown] : [shown])!, 40);
  const scale = Math.max(world.w / MINIMAP_WIDTH, world.h / MINIMAP_HEIGHT) || 1;
  return {
    scale,
    origin: { x: world.x - (MINIMAP_WIDTH * scale - world.w) / 2, y: world.y - (MINIMAP_HEIGHT * scale - world.h) / 2 },
  };
}

type CastMember = { id: string; color?: string };
type Frame = { scale: number; origin: Point };

function roundedBox(ctx: CanvasRenderingContext2D, b: Box, radius: number) {
  if (typeof ctx.roundRect === 'function') ctx.roundRect(b.x, b.y, b.w, b.h, Math.min(radius, b.w / 2, b.h / 2));
  else ctx.rect(b.x, b.y, b.w, b.h);
}

/**
 * The scene's boxes drawn once, filling a picture of the extent at `ratio`
 * device pixels per minimap pixel; the world of every frame holds the
 * extent, so the picture is only ever drawn smaller.
 */
function drawBoxes(scene: Scene<CastMember>, extent: Box, ratio: number): { picture: HTMLCanvasElement; scale: number } | null {
  const scale = Math.max(extent.w / MINIMAP_WIDTH, extent.h / MINIMAP_HEIGHT) / ratio || 1;
  const picture = document.createElement('canvas');
  picture.width = Math.max(1, Math.ceil(extent.w / scale));
  picture.height = Math.max(1, Math.ceil(extent.h / scale));
  const ctx = picture.getContext('2d');
  if (!ctx) return null;
  ctx.setTransform(1 / scale, 0, 0, 1 / scale, -extent.x / scale, -extent.y / scale);
  ctx.beginPath();
  for (const i of scene.items) roundedBox(ctx, scene.boxes.get(i.id)!, 6);
  ctx.fillStyle = ITEM_FILL;
  ctx.fill();
  for (const c of scene.cast) {
    ctx.beginPath();
    roundedBox(ctx, scene.boxes.get(c.id)!, 8);
    ctx.fillStyle = c.color || CARD_FILL;
    ctx.fill();
  }
  return { picture, scale };
}

export function MapMinimap({ viewport, scene }: { viewport: MapViewport; scene: Scene<CastMember> }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const frame = useRef<Frame | null>(null);
  const extent = useMemo(() => extentOf(scene.boxes.values()), [scene]);

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx || !extent) return;
    const ratio = deviceRatio();
    let boxes: ReturnType<typeof drawBoxes> = null;
    let accent = ACCENT;
    let ready = false;
    const draw = (_: View) => {
      if (!ready) return;
      const shown = viewport.shownBox();
      const f = minimapFrame(extent, shown);
      frame.current = f;
      const k = ratio / f.scale;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, el.width, el.height);
      ctx.setTransform(k, 0, 0, k, -f.origin.x * k, -f.origin.y * k);
      if (boxes) ctx.drawImage(boxes.picture, extent.x, extent.y, boxes.picture.width * boxes.scale, boxes.picture.height * boxes.scale);
      ctx.beginPath();
      ctx.rect(shown.x, shown.y, shown.w, shown.h);
      ctx.globalAlpha = 0.14;
      ctx.fillStyle = accent;
      ctx.fill();
      ctx.globalAlpha = 1;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.lineWidth = 1.5 * ratio;
      ctx.strokeStyle = accent;
      ctx.strokeRect((shown.x - f.origin.x) * k, (shown.y - f.origin.y) * k, shown.w * k, shown.h * k);
    };
    // Drawn in a task of its own after the board's: its thousand boxes and the board's size it reads would otherwise lengthen the render that brought the scene.
    const first = setTimeout(() => {
      el.width = Math.round(MINIMAP_WIDTH * ratio);
      el.height = Math.round(MINIMAP_HEIGHT * ratio);
      boxes = drawBoxes(scene, extent, ratio);
      accent = getComputedStyle(el).getPropertyValue('--accent').trim() || ACCENT;
      ready = true;
      draw(viewport.view);
    }, 0);
    const off = viewport.subscribe(draw);
    return () => {
      clearTimeout(first);
      off();
    };
  }, [viewport, scene, extent]);

  if (!extent) return null;

  const moveTo = (e: PointerEvent<HTMLCanvasElement>) => {
    const r = e.currentTarget.getBoundingClientRect();
    const f = frame.current;
    if (!f) return;
    const point = { x: f.origin.x + (e.clientX - r.left) * f.scale, y: f.origin.y + (e.clientY - r.top) * f.scale };
    const { width, height } = viewport.size();
    const zoom = viewport.view.zoom;
    viewport.set({ x: width / 2 - point.x * zoom, y: height / 2 - point.y * zoom, zoom });
  };

  return (
    <canvas
      ref={canvas}
      className="rm-minimap"
      role="img"
      aria-label={translate('Overview')}
      onPointerDown={(e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        e.stopPropagation();
        e.currentTarget.setPointerCapture(e.pointerId);
        moveTo(e);
      }}
      onPointerMove={(e) => {
        if (e.buttons & 1 && e.currentTarget.hasPointerCapture(e.pointerId)) moveTo(e);
      }}
    />
  );
}
