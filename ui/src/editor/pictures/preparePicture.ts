// A picture file made ready to store: its type checked against its first
// bytes, and drawn smaller (or re-encoded) when too large. A web view may
// answer PNG when asked for WebP, so an encoding is checked for its type and
// size, JPEG is tried next, and a picture that fits neither is refused.
import { PICTURE_MAX_BYTES, PICTURE_MAX_SIDE } from './pictureRecord';

export const IMAGE_TYPES_BY_EXTENSION: Readonly<Record<string, string>> = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  webp: 'image/webp',
  bmp: 'image/bmp',
  svg: 'image/svg+xml',
};

export interface PreparedPicture {
  dataUrl: string;
  width: number;
  height: number;
}

export class PictureError extends Error {}

export function declaredType(file: { name: string; type: string }): string | null {
  if (file.type) return file.type.startsWith('image/') ? file.type : null;
  const ext = /\.([^.]+)$/.exec(file.name)?.[1]?.toLowerCase() ?? '';
  return IMAGE_TYPES_BY_EXTENSION[ext] ?? null;
}

/** The format the first 12 bytes show, or null. */
export function sniffFormat(head: Uint8Array): string | null {
  const ascii = (from: number, to: number) => String.fromCharCode(...head.subarray(from, to));
  if (ascii(0, 4) === 'RIFF' && ascii(8, 12) === 'WEBP') return 'image/webp';
  if (head[0] === 0x89 && ascii(1, 4) === 'PNG') return 'image/png';
  if (head[0] === 0xff && head[1] === 0xd8 && head[2] === 0xff) return 'image/jpeg';
  if (ascii(0, 4) === 'GIF8') return 'image/gif';
  if (ascii(0, 2) === 'BM') return 'image/bmp';
  return null;
}

function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

function decode(blob: Blob): Promise<HTMLImageElement> {
  const url = URL.createObjectURL(blob);
  return new Promise<HTMLImageElement>((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new PictureError('decode'));
    img.src = url;
  }).finally(() => URL.revokeObjectURL(url));
}

/** The bytes a data URL carries. */
export function dataUrlBytes(url: string): number {
  const comma = url.indexOf(',');
  const body = url.length - comma - 1;
  return Math.floor((body * 3) / 4) - (url.endsWith('==') ? 2 : url.endsWith('=') ? 1 : 0);
}

/** The first encoding that is really of its type and fits the limit, or null. */
export function chooseEncoding(canvas: { toDataURL(type: string, quality: number): string }): string | null {
  for (const type of ['image/webp', 'image/jpeg']) {
    const url = canvas.toDataURL(type, 0.9);
    if (url.startsWith(`data:${type};`) && dataUrlBytes(url) <= PICTURE_MAX_BYTES) return url;
  }
  return null;
}

export async function preparePicture(file: File): Promise<PreparedPicture> {
  const type = declaredType(file);
  if (!type) throw new PictureError('type');
  const format = sniffFormat(new Uint8Array(await file.slice(0, 12).arrayBuffer()));
  const svg = type === 'image/svg+xml' && !format;
  const img = await decode(format && format !== type ? new Blob([file], { type: format }) : file);
  const width = img.naturalWidth;
  const height = img.naturalHeight;
  if (!width || !height) throw new PictureError('size');
  const longer = svg ? 0 : Math.max(width, height);
  if ((format || svg) && file.size <= PICTURE_MAX_BYTES && longer <= PICTURE_MAX_SIDE) {
    return { dataUrl: await readAsDataUrl(file), width, height };
  }
  const scale = Math.min(1, PICTURE_MAX_SIDE / Math.max(width, height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(width * scale));
  canvas.height = Math.max(1, Math.round(height * scale));
  const context = canvas.getContext('2d');
  if (!context) throw new PictureError('canvas');
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(img, 0, 0, canvas.width, canvas.height);
  const dataUrl = chooseEncoding(canvas);
  if (!dataUrl) throw new PictureError('too large');
  return { dataUrl, width: canvas.width, height: canvas.height };
}
