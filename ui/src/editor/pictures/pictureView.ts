// How a picture in the text is drawn: its stored data, at its share of the
// text width, aligned and faded as its record says. Only finite numbers and
// known names reach the style.
import { finiteNumber } from '../safeValues';
import { pictureData } from './pictureCache';

const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));
const ALIGNS = ['left', 'center', 'right'];

export function pictureNodeView(image: unknown, inline: boolean): { dom: HTMLElement } {
  const record = (typeof image === 'object' && image !== null ? image : {}) as Record<string, unknown>;
  const dom = document.createElement(inline ? 'span' : 'div');
  dom.className = inline ? 'rt-inline-picture' : 'rt-picture';
  dom.contentEditable = 'false';
  if (!inline) {
    const align = typeof record.align === 'string' && ALIGNS.includes(record.align) ? record.align : 'center';
    dom.classList.add(`align-${align}`);
  }
  const img = document.createElement('img');
  img.alt = '';
  img.draggable = false;
  const width = finiteNumber(record.width);
  img.style.width = `${clamp(width ?? 1, 0.05, 1) * 100}%`;
  const opacity = finiteNumber(record.opacity);
  if (opacity !== null) img.style.opacity = String(clamp(opacity, 0.05, 1));
  const ratio = finiteNumber(record.ratio);
  if (ratio !== null && ratio > 0) img.style.aspectRatio = String(ratio);
  dom.append(img);
  if (typeof record.id === 'string') {
    pictureData(record.id).then(
      (url) => {
        if (url.startsWith('data:image/')) img.src = url;
      },
      () => dom.classList.add('missing'),
    );
  }
  return { dom };
}
