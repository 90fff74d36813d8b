// The board's ground: its colour, its pattern and grid moving with the view.
// It follows the view by writing its own style, so a pan renders nothing.
import { useEffect, useRef } from 'react';
import { backgroundOf, gridStep, groundAndInk } from './backgrounds';
import type { MapViewport, View } from './MapViewport';
import './viewport.css';

export function applyGroundView(el: HTMLElement, v: View): void {
  const step = gridStep(v.zoom);
  el.style.setProperty('--rm-grid', `${step}px`);
  // The pattern's origin stays on the board's origin.
  el.style.setProperty('--rm-grid-x', `${v.x}px`);
  el.style.setProperty('--rm-grid-y', `${v.y}px`);
}

export function MapGround({ viewport, background, dark }: { viewport: MapViewport; background: string | undefined; dark: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const apply = (v: View) => ref.current && applyGroundView(ref.current, v);
    apply(viewport.view);
    return viewport.subscribe(apply);
  }, [viewport]);
  const bg = backgroundOf(background);
  const { ground, ink } = groundAndInk(bg.id, dark);
  return (
    <div
      ref={ref}
      className={`rm-ground rm-bg-${bg.id}`}
      data-background={bg.id}
      aria-hidden="true"
      style={{ backgroundColor: ground, ['--rm-ink' as string]: ink }}
    />
  );
}
