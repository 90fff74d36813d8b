// The split of the editor area as this computer remembers it, and the rules
// that need no view: which item a new second pane shows, and the divider.
import type { BinderRow } from '../../binder/binderModel';

export type SplitMode = 'none' | 'vertical' | 'horizontal';

const SPLIT_KEY = 'wm.editor.split';
const RATIO_KEY = 'wm.editor.ratio';
const SECONDARY_KEY = 'wm.editor.secondary.id';

export const RATIO_MIN = 0.15;
export const RATIO_MAX = 0.85;

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Forgetting view state is harmless.
  }
}

export function storedSplit(): { mode: SplitMode; ratio: number; secondaryId: string | null } {
  const mode = read(SPLIT_KEY);
  const ratioText = read(RATIO_KEY);
  const ratio = ratioText !== null && /^\d*\.?\d+$/.test(ratioText.trim()) ? Number(ratioText) : NaN;
  return {
    mode: mode === 'vertical' || mode === 'horizontal' ? mode : 'none',
    ratio: ratio > 0.1 && ratio < 0.9 ? ratio : 0.5,
    secondaryId: read(SECONDARY_KEY) || null,
  };
}

export function storeSplit(mode: SplitMode, ratio: number, secondaryId: string | null): void {
  write(SPLIT_KEY, mode);
  write(RATIO_KEY, String(ratio));
  write(SECONDARY_KEY, mode === 'none' ? null : secondaryId);
}

/** The item a new second pane shows: the text changed last other than the primary's, else the primary's. */
export function secondaryCandidate(binder: BinderRow[], primaryId: string | null): string | null {
  const texts = binder
    .filter((row) => row.kind === 'document' && row.id !== primaryId)
    .sort((a, b) => (b.modified_at ?? '').localeCompare(a.modified_at ?? ''));
  return texts[0]?.id ?? primaryId;
}

/** The divider's share for a pointer at `offset` within a row `size` long. */
export function ratioAt(offset: number, size: number): number {
  const ratio = offset / Math.max(1, size);
  return Math.min(RATIO_MAX, Math.max(RATIO_MIN, ratio));
}
