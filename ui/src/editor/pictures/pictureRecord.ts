// The picture record of the text (`image` of a picture node) and the check
// every record passes before it enters a document: the core refuses a whole
// push over one record it cannot read, so only known names, booleans and
// finite numbers within their ranges get in, and anything else is refused.
import type { TextImage } from '../richDoc';

export const PICTURE_MIN_WIDTH = 0.05;
export const PICTURE_MAX_WRAP_WIDTH = 0.75;
export const PICTURE_MAX_BYTES = 8 * 1024 * 1024;
export const PICTURE_MAX_SIDE = 4096;
/** How far a free picture may reach: past the text column, up to the page edges. */
export const PICTURE_MAX_FREE_WIDTH = 4;
const MAX_OFFSET = 1000;

export type BlockLayout = 'line' | 'wrap' | 'behind' | 'front' | 'page';
export type PictureLayout = 'inline' | BlockLayout;
export const BLOCK_LAYOUTS: readonly BlockLayout[] = ['line', 'wrap', 'behind', 'front', 'page'];
export const ALIGNS = ['left', 'center', 'right'] as const;
export type PictureAlign = (typeof ALIGNS)[number];

export const PICTURE_LAYOUTS: ReadonlyArray<{ layout: PictureLayout; label: string; hint: string }> = [
  { layout: 'inline', label: 'In the sentence', hint: 'Moves with the words around it' },
  { layout: 'line', label: 'Own line', hint: 'Between two paragraphs' },
  { layout: 'wrap', label: 'Wrap text', hint: 'The text goes beside it, lined up with it' },
  { layout: 'behind', label: 'Behind text', hint: 'Under the words, which do not move' },
  { layout: 'front', label: 'In front of text', hint: 'Over the words, which do not move' },
  { layout: 'page', label: 'Full page', hint: 'As large as the page' },
];

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export const round4 = (n: number) => Math.round(n * 10000) / 10000;
export const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));

export function isFloating(layout: unknown): boolean {
  return layout === 'wrap' || layout === 'behind' || layout === 'front';
}

export function maxWidth(layout: PictureLayout): number {
  if (layout === 'wrap') return PICTURE_MAX_WRAP_WIDTH;
  if (layout === 'behind' || layout === 'front') return PICTURE_MAX_FREE_WIDTH;
  return 1;
}

export function layoutOf(record: TextImage | null | undefined, inline: boolean): PictureLayout {
  if (inline) return 'inline';
  return (record?.layout as BlockLayout | undefined) ?? 'line';
}

const absent = (v: unknown) => v === undefined || v === null;
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/**
 * The record as the core reads it, or null when it cannot be stored: an id,
 * a positive ratio and a width; every other member absent or of its kind.
 * Numbers are clamped to their ranges; unknown members are left out.
 */
export function checkPictureRecord(raw: unknown, inline: boolean): TextImage | null {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw)) return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.id !== 'string' || !UUID.test(r.id)) return null;
  if (!finite(r.ratio) || r.ratio <= 0 || !finite(r.width)) return null;
  if (!absent(r.layout) && (inline || !BLOCK_LAYOUTS.includes(r.layout as BlockLayout))) return null;
  if (!absent(r.align) && !ALIGNS.includes(r.align as PictureAlign)) return null;
  for (const name of ['opacity', 'x', 'y'] as const) if (!absent(r[name]) && !finite(r[name])) return null;
  if (!absent(r.whole) && typeof r.whole !== 'boolean') return null;
  const layout = inline ? 'inline' : ((r.layout as BlockLayout | undefined) ?? 'line');
  const out: TextImage = { id: r.id.toLowerCase(), ratio: round4(r.ratio), width: round4(clamp(r.width, PICTURE_MIN_WIDTH, maxWidth(layout))) };
  if (finite(r.opacity) && r.opacity < 1) out.opacity = round4(clamp(r.opacity, PICTURE_MIN_WIDTH, 1));
  if (!inline && !absent(r.layout)) out.layout = r.layout as BlockLayout;
  if (!inline && !absent(r.align)) out.align = r.align as PictureAlign;
  if (finite(r.x) && r.x !== 0) out.x = round4(clamp(r.x, -MAX_OFFSET, MAX_OFFSET));
  if (finite(r.y) && r.y !== 0) out.y = round4(clamp(r.y, -MAX_OFFSET, MAX_OFFSET));
  if (r.whole === true) out.whole = true;
  return out;
}
