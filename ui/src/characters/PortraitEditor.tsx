// The portrait of a character: a picture in a round frame, the part that
// shows chosen by dragging, the arrow keys, the wheel or the zoom slider.
import { useRef, type KeyboardEvent } from 'react';
import { translate } from '../i18n/i18n';
import { chooseEncoding } from '../editor/pictures/preparePicture';
import { portraitPlacement } from './characters';

export interface PortraitView {
  x: number;
  y: number;
  zoom: number;
}

export const DEFAULT_VIEW: PortraitView = { x: 0.5, y: 0.5, zoom: 1 };
const PORTRAIT_MAX_SIDE = 1400;
const FRAME = 148;

/** The view kept valid for a picture of aspect a. */
export function validView(aspect: number, view: PortraitView): PortraitView {
  const zoom = Math.min(5, Math.max(1, Number.isFinite(view.zoom) ? view.zoom : 1));
  const w = Math.max(1, aspect) * zoom;
  const h = Math.max(1, 1 / aspect) * zoom;
  return { zoom, x: Math.min(1 - 0.5 / w, Math.max(0.5 / w, view.x)), y: Math.min(1 - 0.5 / h, Math.max(0.5 / h, view.y)) };
}

/** A chosen file drawn at most 1400 px on its longer side, as WebP (JPEG where the web view has no WebP). */
export async function preparePortrait(file: File): Promise<{ url: string; aspect: number }> {
  const url = URL.createObjectURL(file);
  try {
    const img = await new Promise<HTMLImageElement>((resolve, reject) => {
      const i = new Image();
      i.onload = () => resolve(i);
      i.onerror = reject;
      i.src = url;
    });
    if (!img.naturalWidth || !img.naturalHeight) throw new Error('size');
    const scale = Math.min(1, PORTRAIT_MAX_SIDE / Math.max(img.naturalWidth, img.naturalHeight));
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(img.naturalWidth * scale));
    canvas.height = Math.max(1, Math.round(img.naturalHeight * scale));
    const g = canvas.getContext('2d');
    if (!g) throw new Error('canvas');
    g.imageSmoothingQuality = 'high';
    g.drawImage(img, 0, 0, canvas.width, canvas.height);
    const encoded = chooseEncoding(canvas);
    if (!encoded) throw new Error('encoding');
    return { url: encoded, aspect: canvas.width / canvas.height };
  } finally {
    URL.revokeObjectURL(url);
  }
}

export function PortraitEditor({
  picture,
  view,
  initial,
  onView,
  onChoose,
  onRemove,
}: {
  picture: { url: string; aspect: number } | null;
  view: PortraitView;
  initial: string;
  onView: (view: PortraitView) => void;
  onChoose: (file: File) => void;
  onRemove: () => void;
}) {
  const input = useRef<HTMLInputElement>(null);
  const choose = () => input.current?.click();
  const set = (next: PortraitView) => picture && onView(validView(picture.aspect, next));
  const w = picture ? Math.max(1, picture.aspect) * view.zoom : 1;
  const h = picture ? Math.max(1, 1 / picture.aspect) * view.zoom : 1;
  const keys = (e: KeyboardEvent) => {
    const step = 0.04;
    const moves: Record<string, [number, number]> = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    const move = moves[e.key];
    if (!move) return;
    e.preventDefault();
    set({ ...view, x: view.x + move[0] / w, y: view.y + move[1] / h });
  };
  return (
    <div className="portrait-editor">
      <input ref={input} type="file" accept="image/*" hidden onChange={(e) => e.target.files?.[0] && onChoose(e.target.files[0])} />
      {picture ? (
        <div
          className="portrait-stage"
          tabIndex={0}
          title={translate('Drag to choose the part that shows')}
          aria-label={translate('Drag to choose the part that shows')}
          onKeyDown={keys}
          onWheel={(e) => set({ ...view, zoom: view.zoom * Math.exp(-e.deltaY * 0.0015) })}
          onMouseDown={(e) => {
            const start = { x: e.clientX, y: e.clientY, view };
            const move = (m: MouseEvent) =>
              set({ ...start.view, x: start.view.x - (m.clientX - start.x) / FRAME / w, y: start.view.y - (m.clientY - start.y) / FRAME / h });
            const up = () => {
              window.removeEventListener('mousemove', move);
              window.removeEventListener('mouseup', up);
            };
            window.addEventListener('mousemove', move);
            window.addEventListener('mouseup', up);
          }}
        >
          <div className="portrait-frame">
            <img alt="" src={picture.url} draggable={false} ref={(el) => {
                if (el) Object.assign(el.style, portraitPlacement(picture.aspect, view));
              }} />
          </div>
        </div>
      ) : (
        <button type="button" className="portrait-stage empty" aria-label={translate('Choose image…')} onClick={choose}>
          <span className="portrait-frame">{initial}</span>
        </button>
      )}
      {picture && (
        <label className="portrait-zoom">
          <span>{translate('Zoom')}</span>
          <input type="range" min={1} max={5} step={0.01} value={view.zoom} onChange={(e) => set({ ...view, zoom: Number(e.target.value) })} />
        </label>
      )}
      <div className="portrait-buttons">
        <button type="button" onClick={choose}>
          {picture ? translate('Change image…') : translate('Choose image…')}
        </button>
        {picture && (
          <button type="button" onClick={onRemove}>
            {translate('Remove')}
          </button>
        )}
      </div>
    </div>
  );
}
