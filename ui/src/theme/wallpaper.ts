// Loading, decoding and storing of wallpaper pictures.
import { appApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { extractPalette, type WallpaperPalette } from './palette';

export interface LoadedWallpaper {
  url: string;
  palette: WallpaperPalette;
}

export const WALLPAPER_MAX_SIDE = 2560;

const cache = new Map<string, Promise<LoadedWallpaper>>();

export function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(translate('The image could not be read.'));
    image.src = url;
  });
}

/** The picture of a Base64 data address; decoded here, as the page may not fetch data: addresses. */
export function dataUrlToBlob(dataUrl: string): Blob {
  const match = /^data:([^;,]*)((?:;[^;,]*)*);base64,(.*)$/s.exec(dataUrl);
  if (!match) throw translate('The image could not be read.');
  let binary: string;
  try {
    binary = atob(match[3].replace(/\s+/g, ''));
  } catch {
    throw translate('The image could not be read.');
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: match[1] });
}

async function decodeWallpaper(dataUrl: string): Promise<LoadedWallpaper> {
  const blob = dataUrlToBlob(dataUrl);
  const url = URL.createObjectURL(blob);
  const image = await loadImage(url);
  return { url, palette: extractPalette(image) };
}

function remember(file: string, load: Promise<LoadedWallpaper>): Promise<LoadedWallpaper> {
  cache.set(file, load);
  load.catch(() => {
    if (cache.get(file) === load) cache.delete(file);
  });
  return load;
}

export function loadWallpaper(file: string): Promise<LoadedWallpaper> {
  const cached = cache.get(file);
  if (cached) return cached;
  return remember(
    file,
    appApi.getWallpaper(file).then((dataUrl) => decodeWallpaper(dataUrl)),
  );
}

export async function downscaleToDataUrl(file: Blob, longestSide: number, type: string): Promise<string> {
  const url = URL.createObjectURL(file);
  try {
    let image: HTMLImageElement;
    try {
      image = await loadImage(url);
    } catch {
      throw translate('The image could not be read.');
    }
    const width = image.naturalWidth;
    const height = image.naturalHeight;
    if (!width || !height) throw translate('The image has no size.');
    const scale = Math.min(1, longestSide / Math.max(width, height));
    try {
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(width * scale);
      canvas.height = Math.round(height * scale);
      const context = canvas.getContext('2d');
      if (!context) throw new Error('no surface');
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      return canvas.toDataURL(type, 0.9);
    } catch {
      throw translate('The image could not be read.');
    }
  } finally {
    URL.revokeObjectURL(url);
  }
}

export async function storeWallpaper(file: Blob): Promise<string> {
  const dataUrl = await downscaleToDataUrl(file, WALLPAPER_MAX_SIDE, 'image/jpeg');
  const name = await appApi.setWallpaper(dataUrl);
  remember(name, decodeWallpaper(dataUrl));
  return name;
}
