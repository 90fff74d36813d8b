// The board's ground: its colour, its pattern and grid moving with the view.
// The pattern is painted once on a layer a little larger than the board and
// only shifted, by less than one repeat, as the view moves: a pan or a zoom
// repaints nothing (a zoom only when the grid's step changes).
import { useEffect, useRef } from 'react';
import { backgroundOf, gridStep, groundAndInk, patternRepeat } from './backgrounds';
import type { MapViewport, View } from './MapViewport';
import './viewport.css';

/** Shifts the pattern layer `el` of the background to where the view puts the pattern. */
export function applyGroundView(el: HTMLElement, v: View, background: string | undefined): void {
  const step = gridStep(v.zoom);
  const grid = `${step}px`;
  // Written only when it changes: a new step repaints the layer.
  if (el.style.getPropertyValue('--rm-grid') !== grid) el.style.setProperty('--rm-grid', grid);
  const repeat = patternRepeat(background, v.zoom);
  // The pattern's origin stays on the board's origin: a shift of x modulo the repeat, within the layer's spare room.
  const shift = (at: number) => (repeat > 0 ? (((at % repeat) + repeat) % repeat) - repeat : 0);
  el.style.transform = `translate(${shift(v.x)}px, ${shift(v.y)}px)`;
}

export function MapGround({ viewport, background, dark }: { viewport: MapViewport; background: string | undefined; dark: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  const bg = backgroundOf(background);
  useEffect(() => {
    const apply = (v: View) => ref.current && applyGroundView(ref.current, v, bg.id);
    apply(viewport.view);
    return viewport.subscribe(apply);
  }, [viewport, bg.id]);
  const { ground, ink } = groundAndInk(bg.id, dark);
  return (
    <div className="rm-ground-frame" aria-hidden="true">
      <div
        ref={ref}
        className={`rm-ground rm-ground-tile rm-bg-${bg.id}`}
        data-background={bg.id}
        style={{ backgroundColor: ground, ['--rm-ink' as string]: ink }}
      />
    </div>
  );
}
