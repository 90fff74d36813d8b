// The minimap at the bottom right: the whole map in 184 x 120 px with the
// part the view shows; pressing or dragging on it moves the view there.
import { memo, useRef, type PointerEvent } from 'react';
import { translate } from '../../i18n/i18n';
import { extentOf, grow, type Box, type Point } from '../geometry/box';
import type { Scene } from '../geometry/scene';
import { useView, type MapViewport } from './MapViewport';
import './viewport.css';

export const MINIMAP_WIDTH = 184;
export const MINIMAP_HEIGHT = 120;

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

// Drawn in board units inside a scaled group: a pan changes the group's transform, not these.
const MiniBoxes = memo(function MiniBoxes({ scene }: { scene: Scene<CastMember> }) {
  return (
    <>
      {scene.items.map((i) => {
        const b = scene.boxes.get(i.id)!;
        return <rect key={i.id} className="rm-mini-item" x={b.x} y={b.y} width={b.w} height={b.h} rx={6} />;
      })}
      {scene.cast.map((c) => {
        const b = scene.boxes.get(c.id)!;
        return <rect key={c.id} x={b.x} y={b.y} width={b.w} height={b.h} rx={8} fill={c.color || '#7a7266'} />;
      })}
    </>
  );
});

export function MapMinimap({ viewport, scene }: { viewport: MapViewport; scene: Scene<CastMember> }) {
  // Drawn again as the view moves; the boxes inside are not.
  useView(viewport);
  const frame = useRef<{ scale: number; origin: Point } | null>(null);
  const extent = extentOf(scene.boxes.values());
  if (!extent) return null;
  const shown = viewport.shownBox();
  const f = minimapFrame(extent, shown);
  frame.current = f;

  const moveTo = (e: PointerEvent<SVGSVGElement>) => {
    const r = e.currentTarget.getBoundingClientRect();
    const { scale, origin } = frame.current!;
    const point = { x: origin.x + (e.clientX - r.left) * scale, y: origin.y + (e.clientY - r.top) * scale };
    const { width, height } = viewport.size();
    const zoom = viewport.view.zoom;
    viewport.set({ x: width / 2 - point.x * zoom, y: height / 2 - point.y * zoom, zoom });
  };

  return (
    <svg
      className="rm-minimap"
      width={MINIMAP_WIDTH}
      height={MINIMAP_HEIGHT}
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
    >
      <g transform={`scale(${1 / f.scale}) translate(${-f.origin.x} ${-f.origin.y})`}>
        <MiniBoxes scene={scene} />
        <rect className="rm-mini-view" x={shown.x} y={shown.y} width={shown.w} height={shown.h} />
      </g>
    </svg>
  );
}
