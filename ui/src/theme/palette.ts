// The palette of a wallpaper, computed from an 80 x 80 sample of it.
import { rgbToHsl, toHex, type Rgb } from './color';

export interface WallpaperPalette {
  mode: 'light' | 'dark';
  base: string;
  accent: string;
  swatches: string[];
}

export const DEFAULT_PALETTE: WallpaperPalette = {
  mode: 'light',
  base: '#ece9e2',
  accent: '#6b5b3e',
  swatches: [],
};

export const SAMPLE_SIDE = 80;

interface Cluster {
  count: number;
  color: Rgb;
}

const distance = (a: Rgb, b: Rgb) => Math.hypot(a.r - b.r, a.g - b.g, a.b - b.b);

/** The palette of RGBA pixel data (four bytes per pixel, in rows). */
export function paletteFromPixels(data: ArrayLike<number>): WallpaperPalette {
  const buckets = new Map<number, { count: number; r: number; g: number; b: number }>();
  let opaque = 0;
  let lightSum = 0;
  for (let i = 0; i + 3 < data.length; i += 4) {
    if (data[i + 3] < 128) continue;
    const r = data[i];
    const g = data[i + 1];
    const b = data[i + 2];
    const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    let bucket = buckets.get(key);
    if (!bucket) {
      bucket = { count: 0, r: 0, g: 0, b: 0 };
      buckets.set(key, bucket);
    }
    bucket.count++;
    bucket.r += r;
    bucket.g += g;
    bucket.b += b;
    opaque++;
    lightSum += rgbToHsl({ r, g, b }).l;
  }
  if (opaque === 0) return { ...DEFAULT_PALETTE, swatches: [] };

  // Map iteration keeps first-met order; Array.sort is stable.
  const sorted = [...buckets.values()].sort((a, b) => b.count - a.count);
  const clusters: Cluster[] = [];
  for (const bucket of sorted) {
    const color = { r: bucket.r / bucket.count, g: bucket.g / bucket.count, b: bucket.b / bucket.count };
    const near = clusters.find((c) => distance(c.color, color) < 56);
    if (near) {
      const total = near.count + bucket.count;
      near.color = {
        r: (near.color.r * near.count + color.r * bucket.count) / total,
        g: (near.color.g * near.count + color.g * bucket.count) / total,
        b: (near.color.b * near.count + color.b * bucket.count) / total,
      };
      near.count = total;
    } else {
      clusters.push({ count: bucket.count, color });
    }
  }
  clusters.sort((a, b) => b.count - a.count);

  const base = clusters[0].color;
  let accent = base;
  let best = -1;
  clusters.forEach((cluster, index) => {
    const share = cluster.count / opaque;
    if (share < 0.005) return;
    const { s, l } = rgbToHsl(cluster.color);
    let score = Math.pow(share, 0.3) * s * s * (1 - Math.min(1, Math.abs(l - 0.5) * 1.6));
    if (index === 0) score *= 0.6;
    if (score > best) {
      best = score;
      accent = cluster.color;
    }
  });

  return {
    mode: lightSum / opaque >= 0.5 ? 'light' : 'dark',
    base: toHex(base),
    accent: toHex(accent),
    swatches: clusters.slice(0, 6).map((c) => toHex(c.color)),
  };
}

/** Samples an image onto an 80 x 80 surface; no surface gives the default. */
export function extractPalette(image: CanvasImageSource): WallpaperPalette {
  let context: CanvasRenderingContext2D | null = null;
  try {
    const canvas = document.createElement('canvas');
    canvas.width = SAMPLE_SIDE;
    canvas.height = SAMPLE_SIDE;
    context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) return { ...DEFAULT_PALETTE, swatches: [] };
    context.drawImage(image, 0, 0, SAMPLE_SIDE, SAMPLE_SIDE);
    return paletteFromPixels(context.getImageData(0, 0, SAMPLE_SIDE, SAMPLE_SIDE).data);
  } catch {
    return { ...DEFAULT_PALETTE, swatches: [] };
  }
}
