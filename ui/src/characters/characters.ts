// Characters as the page keeps them: the rows of list_characters, the
// current chapter of the selection, and the counts within it.
import type { DocumentSummary } from '../api/types';
import { isRootKind } from '../binder/binderModel';

export interface CharacterRow {
  id: string;
  name: string;
  color: string;
  aliases: string[];
  portrait?: { id: string; x: number; y: number; zoom: number } | null;
  role?: string;
  total: number;
  by_document: Record<string, number>;
}

export const CHARACTER_COLOURS = [
  '#c2475a', '#3c7cc0', '#c9981f', '#3f8f6b', '#8e6fbf', '#c7773b',
  '#2f9aa0', '#c060a1', '#7d9440', '#5a62c4', '#a0694a', '#5f8aa6',
];

export const CHAPTER_TITLE_PATTERN = /^\s*(?:chapter|cap[ií]tulo|cap\.?)\s+\S/iu;

/** The chapter of the selected item, or null (none for roots, sheets and anything outside the Manuscript). */
export function chapterOf(binder: DocumentSummary[], selectedId: string | null): DocumentSummary | null {
  const byId = new Map(binder.map((r) => [r.id, r]));
  const chain: DocumentSummary[] = [];
  let row = selectedId ? byId.get(selectedId) : undefined;
  while (row && chain.length <= binder.length) {
    chain.push(row);
    row = row.parent ? byId.get(row.parent) : undefined;
  }
  if (chain.length < 2 || chain[chain.length - 1].kind !== 'draft_root' || chain[0].sheet_kind) return null;
  const found = chain.find((r) => !isRootKind(r.kind) && (CHAPTER_TITLE_PATTERN.test(r.title) || (r.labels?.[0] ?? '').toLowerCase() === 'chapter'));
  return found ?? chain[0];
}

export function chapterCount(binder: DocumentSummary[], chapter: DocumentSummary | null, character: CharacterRow): number {
  if (!chapter) return 0;
  const inside = new Set([chapter.id]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const r of binder) if (r.parent && inside.has(r.parent) && !inside.has(r.id)) {
      inside.add(r.id);
      grew = true;
    }
  }
  let sum = 0;
  for (const [id, n] of Object.entries(character.by_document ?? {})) if (inside.has(id)) sum += n;
  return sum;
}

export function cleanName(name: string): string {
  return name.trim().replace(/\s+/gu, ' ');
}

export function initialOf(name: string, locale: string): string {
  const m = /[\p{L}\p{Nd}]/u.exec(name);
  return m ? m[0].toLocaleUpperCase(locale) : '?';
}

/** Where a portrait of aspect a sits in its round frame for the view {x, y, zoom}. */
export function portraitPlacement(aspect: number, view: { x: number; y: number; zoom: number }) {
  const zoom = Math.min(5, Math.max(1, view.zoom || 1));
  const w = Math.max(1, aspect) * zoom;
  const h = Math.max(1, 1 / aspect) * zoom;
  const x = Math.min(1 - 0.5 / w, Math.max(0.5 / w, view.x));
  const y = Math.min(1 - 0.5 / h, Math.max(0.5 / h, view.y));
  return { width: `${w * 100}%`, height: `${h * 100}%`, left: `${(0.5 - x * w) * 100}%`, top: `${(0.5 - y * h) * 100}%` };
}
