// The zoom controls at the bottom left of the board, with the map lock and
// the switch of the minimap.
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { translate } from '../../i18n/i18n';
import type { Box } from '../geometry/box';
import { deviceRatio, type CoveredMargins, type MapViewport, type View } from './MapViewport';
import './viewport.css';

export const ZOOM_STEP = 1.25;

const Icon = ({ d }: { d: string }) => (
  <svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
    <path d={d} />
  </svg>
);

const ICONS = {
  plus: 'M12 5v14M5 12h14',
  minus: 'M5 12h14',
  fit: 'M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5',
  lock: 'M6 11h12v9H6zM8.5 11V8a3.5 3.5 0 0 1 7 0v3',
  unlock: 'M6 11h12v9H6zM8.5 11V8a3.5 3.5 0 0 1 6.8-1.2',
  overview: 'M3 5h18v14H3zM13 12h6v5h-6z',
} as const;

export interface MapZoomControlsProps {
  viewport: MapViewport;
  margins: CoveredMargins;
  /** The extent of every box of the scene, or null for an empty board. */
  extent: () => Box | null;
  locked: boolean;
  readOnly: boolean;
  onToggleLock: () => void;
  minimap: boolean;
  onToggleMinimap: () => void;
}

function ZoomButton({ title, onClick, children, pressed, disabled }: { title: string; onClick: () => void; children: ReactNode; pressed?: boolean; disabled?: boolean }) {
  return (
    <button type="button" title={title} aria-label={title} aria-pressed={pressed} disabled={disabled} onClick={onClick}>
      {children}
    </button>
  );
}

const PERCENT_WIDTH = 36;
const PERCENT_HEIGHT = 16;

/**
 * The zoom in percent, drawn on a small canvas as the view changes: a new
 * text in the page would lay the whole page out again on every frame of a
 * zoom (and make the browser test what lies under the pointer), a canvas
 * only paints.
 */
function ZoomPercent({ viewport }: { viewport: MapViewport }) {
  const ref = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    const ratio = deviceRatio();
    el.width = Math.round(PERCENT_WIDTH * ratio);
    el.height = Math.round(PERCENT_HEIGHT * ratio);
    const style = getComputedStyle(el);
    const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    let shown = '';
    const show = (v: View) => {
      const text = `${Math.round(v.zoom * 100)}%`;
      if (text === shown) return;
      shown = text;
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.clearRect(0, 0, PERCENT_WIDTH, PERCENT_HEIGHT);
      ctx.font = font;
      ctx.fillStyle = style.color;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(text, PERCENT_WIDTH / 2, PERCENT_HEIGHT / 2);
    };
    show(viewport.view);
    return viewport.subscribe(show);
  }, [viewport]);
  return <canvas ref={ref} className="rm-zoom-percent" aria-hidden="true" />;
}

export function MapZoomControls({ viewport, margins, extent, locked, readOnly, onToggleLock, minimap, onToggleMinimap }: MapZoomControlsProps) {
  const centre = () => viewport.center(margins);
  const lockTitle = readOnly ? translate('The project is open read-only.') : locked ? translate('Unlock the map') : translate('Lock the map');
  return (
    <div className="rm-zoom" style={{ left: margins.left }} role="toolbar" aria-orientation="vertical">
      <ZoomButton title={translate('Zoom in')} onClick={() => viewport.zoomAt(centre(), ZOOM_STEP, true)}>
        <Icon d={ICONS.plus} />
      </ZoomButton>
      <ZoomButton title={translate('Actual size')} onClick={() => viewport.zoomTo(centre(), 1, true)}>
        <ZoomPercent viewport={viewport} />
      </ZoomButton>
      <ZoomButton title={translate('Zoom out')} onClick={() => viewport.zoomAt(centre(), 1 / ZOOM_STEP, true)}>
        <Icon d={ICONS.minus} />
      </ZoomButton>
      <hr />
      <ZoomButton title={translate('See the whole map')} onClick={() => viewport.fit(extent(), margins)}>
        <Icon d={ICONS.fit} />
      </ZoomButton>
      <ZoomButton title={lockTitle} onClick={onToggleLock} pressed={locked || readOnly} disabled={readOnly}>
        <Icon d={locked || readOnly ? ICONS.lock : ICONS.unlock} />
      </ZoomButton>
      <ZoomButton title={translate('Overview')} onClick={onToggleMinimap} pressed={minimap}>
        <Icon d={ICONS.overview} />
      </ZoomButton>
    </div>
  );
}
