// Picture types of dropped or chosen files and the size an attachment is shown at.
import { IMAGE_TYPES_BY_EXTENSION } from '../editor/pictures/preparePicture';

/** The file's picture type, or null when it is no picture. */
export function pictureType(file: { name: string; type: string }): string | null {
  if (file.type) return file.type.startsWith('image/') ? file.type : null;
  const dot = file.name.lastIndexOf('.');
  return dot < 0 ? null : (IMAGE_TYPES_BY_EXTENSION[file.name.slice(dot + 1).toLowerCase()] ?? null);
}

export interface Size {
  width: number;
  height: number;
}

export function attachmentDisplaySize(stored: Size, natural: Size | undefined, area: Size | null, fit: boolean): Size {
  if (!area) return stored;
  if (fit && natural) {
    const scale = Math.min(area.width / natural.width, area.height / natural.height, 2);
    return { width: Math.round(natural.width * scale), height: Math.round(natural.height * scale) };
  }
  if (stored.width <= area.width) return stored;
  const width = Math.floor(area.width);
  return { width, height: Math.round((stored.height * width) / stored.width) };
}

/** A dragged width kept within 40 to 800 px, its height by the picture's ratio. */
export function resizedTo(width: number, ratio: number): Size {
  const w = Math.min(800, Math.max(40, Math.round(width)));
  return { width: w, height: Math.round(w / ratio) };
}
