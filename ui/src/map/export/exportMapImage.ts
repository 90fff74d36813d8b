// "Save as a picture…": the whole map as a PNG, drawn by the page from a copy
// of the board's drawing layer and written to disk by the core after its
// save dialog. A web view that will not read back a canvas that drew the
// copy (a foreignObject taints it) gets the picture drawn from the scene.
import { relationshipMapApi } from '../../api/api';
import { translate } from '../../i18n/i18n';
import { extentOf, grow, type Box } from '../geometry/box';
import type { Scene } from '../geometry/scene';
import { backgroundOf, groundAndInk } from '../viewport/backgrounds';
import { drawMap, type DrawMapOptions } from './drawMap';

/** What the copy of the board loses: states and the controls drawn over the things. */
export const EXPORT_DROPPED_STATES = ['selected', 'dim', 'target'] as const;
export const EXPORT_DROPPED_ELEMENTS = '[data-export-skip], .rm-join, .rm-handle, .rm-marquee, .rm-join-preview, .rm-stroke-preview';

/** Every box of the scene and every label centre, grown by 60; null for an empty scene. */
export function pictureExtent(scene: Scene): Box | null {
  const parts: Box[] = [...scene.boxes.values()];
  for (const l of scene.links) if (l.label) parts.push({ x: l.label.x, y: l.label.y, w: 0, h: 0 });
  const e = extentOf(parts);
  return e && grow(e, 60);
}

/** The picture's size in board units (rounded up) and its scale: at most 2, 12,000 px a side and 48 megapixels. */
export function pictureSize(extent: Box): { w: number; h: number; scale: number } {
  const w = Math.max(1, Math.ceil(extent.w));
  const h = Math.max(1, Math.ceil(extent.h));
  return { w, h, scale: Math.min(2, 12_000 / Math.max(w, h), Math.sqrt(48_000_000 / (w * h))) };
}

function pageStyleText(): string {
  const rules: string[] = [];
  for (const sheet of Array.from(document.styleSheets)) {
    try {
      for (const rule of Array.from(sheet.cssRules)) rules.push(rule.cssText);
    } catch {
      // A sheet whose rules cannot be read is left out.
    }
  }
  return rules.join('\n');
}

/**
 * A picture inside an SVG image loads nothing from outside it, so each
 * picture the board shows from a blob or a file goes into the copy as data.
 */
function inlinePictures(layer: Element, copy: Element): void {
  const shown = Array.from(layer.querySelectorAll('img'));
  const copied = Array.from(copy.querySelectorAll('img'));
  shown.forEach((img, i) => {
    if (!copied[i] || img.src.startsWith('data:') || !img.complete || !img.naturalWidth) return;
    try {
      const canvas = canvasOf(img.naturalWidth, img.naturalHeight);
      canvas.getContext('2d')?.drawImage(img, 0, 0);
      copied[i].setAttribute('src', canvas.toDataURL('image/png'));
    } catch {
      // A picture that cannot be read is left as it is.
    }
  });
}

/** The board's drawing layer in a box of w x h px with the page's look, as an SVG document. */
export function boardCopySvg(layer: Element, extent: Box, background: string | undefined, dark: boolean, w: number, h: number): string {
  const ns = 'http://www.w3.org/1999/xhtml';
  const root = document.createElementNS(ns, 'div') as HTMLElement;
  root.setAttribute('class', 'rm-root rm-export');
  const pageStyle = document.documentElement.getAttribute('style');
  if (pageStyle) root.setAttribute('style', pageStyle);
  root.style.width = `${w}px`;
  root.style.height = `${h}px`;
  root.style.position = 'relative';
  root.style.overflow = 'hidden';
  const theme = document.documentElement.dataset.theme;
  if (theme) root.setAttribute('data-theme', theme);

  const style = document.createElementNS(ns, 'style');
  style.textContent = pageStyleText();
  root.appendChild(style);

  const bg = backgroundOf(background);
  const ground = document.createElementNS(ns, 'div') as HTMLElement;
  ground.setAttribute('class', `rm-ground rm-bg-${bg.id}`);
  ground.style.backgroundColor = groundAndInk(bg.id, dark).ground;
  ground.style.setProperty('--rm-ink', groundAndInk(bg.id, dark).ink);
  ground.style.setProperty('--rm-grid-x', `${-extent.x}px`);
  ground.style.setProperty('--rm-grid-y', `${-extent.y}px`);
  root.appendChild(ground);

  const copy = layer.cloneNode(true) as HTMLElement;
  inlinePictures(layer, copy);
  copy.style.transform = `translate(${-extent.x}px, ${-extent.y}px)`;
  // Saved right after a pan, the board's layer may still be hidden behind the pictures of the gesture.
  copy.style.visibility = '';
  copy.style.removeProperty('content-visibility');
  for (const dropped of Array.from(copy.querySelectorAll(EXPORT_DROPPED_ELEMENTS))) dropped.remove();
  for (const state of EXPORT_DROPPED_STATES) {
    const marked = [copy, ...Array.from(copy.querySelectorAll(`.${state}`))];
    for (const el of marked) el.classList.remove(state);
  }
  ground.appendChild(copy);

  const xml = new XMLSerializer().serializeToString(root);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}"><foreignObject width="100%" height="100%">${xml}</foreignObject></svg>`;
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => img.decode().then(() => resolve(img), () => resolve(img));
    img.onerror = () => reject(new Error('the copy of the board could not be loaded as a picture'));
    img.src = url;
  });
}

function canvasOf(w: number, h: number): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  return canvas;
}

export interface ExportMapImageInput extends Omit<DrawMapOptions, 'background'> {
  /** The board's drawing layer (in board units, under the view's transform). */
  layer: Element;
  extent: Box;
  background: string | undefined;
  scene: Scene;
  /** Skips the board's copy and draws from the scene at once. */
  drawOnly?: boolean;
}

export interface ExportedPicture {
  dataUrl: string;
  width: number;
  height: number;
  /** How it was drawn: from the board's copy, or from the scene by the page itself. */
  way: 'copy' | 'drawn';
}

/** Whether a canvas may be read back (a tainted one throws). */
function readBack(canvas: HTMLCanvasElement): string | null {
  try {
    return canvas.toDataURL('image/png');
  } catch (e) {
    if (e instanceof DOMException && e.name === 'SecurityError') return null;
    throw e;
  }
}

/** The map as a PNG data URL. */
export async function exportMapImage(input: ExportMapImageInput): Promise<ExportedPicture> {
  const { w, h, scale } = pictureSize(input.extent);
  const width = Math.round(w * scale);
  const height = Math.round(h * scale);
  if (!input.drawOnly) {
    try {
      const svg = boardCopySvg(input.layer, input.extent, input.background, input.dark, w, h);
      const img = await loadImage('data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg));
      const canvas = canvasOf(width, height);
      const ctx = canvas.getContext('2d');
      if (!ctx) throw new Error('no canvas');
      ctx.drawImage(img, 0, 0, width, height);
      const dataUrl = readBack(canvas);
      if (dataUrl?.startsWith('data:image/png;base64,')) return { dataUrl, width, height, way: 'copy' };
    } catch {
      // The copy cannot be drawn or read back here: draw the picture ourselves.
    }
  }
  const canvas = canvasOf(width, height);
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('the picture could not get a canvas');
  drawMap(ctx, input.scene, input.extent, scale, input);
  const dataUrl = canvas.toDataURL('image/png');
  if (!dataUrl.startsWith('data:image/png;base64,')) throw new Error('the picture is too large to draw');
  return { dataUrl, width, height, way: 'drawn' };
}

export interface SaveMapPictureInput extends Omit<ExportMapImageInput, 'extent'> {
  projectName: string;
  /** Shows a notice (null hides it). */
  notice: (text: string | null) => void;
  /** Passes a failure's text to the workspace. */
  error: (text: string) => void;
}

/** The whole "Save as a picture…": draw, let the core ask where and write, say where it went. */
export async function saveMapPicture(input: SaveMapPictureInput): Promise<void> {
  const extent = pictureExtent(input.scene);
  if (!extent) return;
  input.notice(translate('Drawing the map…'));
  try {
    const picture = await exportMapImage({ ...input, extent });
    const path = await relationshipMapApi.exportRelationshipMap(picture.dataUrl, `${input.projectName} - ${translate('Relationship map')}`);
    input.notice(path ? translate('Saved to {path}', { path }) : null);
  } catch (e) {
    input.notice(translate('The map could not be drawn.'));
    input.error(e instanceof Error ? e.message : String(e));
  }
}
