import { describe, expect, it } from 'vitest';
import { CHAPTER_TITLE_PATTERN, chapterOf } from './characters';
import { validView } from './PortraitEditor';

const row = (id: string, kind: string, parent: string | null, title: string, extra: Record<string, unknown> = {}) =>
  ({ id, kind, parent, title, labels: [], word_count: 0, order: 0, synopsis: '', card_title: '', icon: '', status: '', word_goal: 0, created_at: '', modified_at: '', in_trash: false, ...extra }) as never;

describe('characters', () => {
  it.each([
    ['  Capítulo 12', true],
    ['cap. 4', true],
    ['CHAPTER ONE', true],
    ['Chapters', false],
    ['Chapter', false],
  ])('%s matches the chapter pattern: %s', (title, matches) => {
    expect(CHAPTER_TITLE_PATTERN.test(title)).toBe(matches);
  });

  it('finds the chapter from the item up, and none for a sheet', () => {
    const binder = [
      row('m', 'draft_root', null, 'Manuscript'),
      row('c3', 'folder', 'm', 'Chapter 3'),
      row('s', 'document', 'c3', 'Scene'),
      row('l', 'document', 'c3', 'Interlude', { labels: ['Chapter'] }),
      row('k', 'research', 'm', 'Ana', { sheet_kind: 'character' }),
    ];
    expect((chapterOf(binder, 's') as { id: string } | null)?.id).toBe('c3');
    expect((chapterOf(binder, 'l') as { id: string } | null)?.id).toBe('l');
    expect(chapterOf(binder, 'k')).toBeNull();
  });

  it('keeps a wide portrait from moving vertically at zoom 1', () => {
    expect(validView(2, { x: 0.9, y: 0.1, zoom: 1 })).toEqual({ x: 0.75, y: 0.5, zoom: 1 });
    expect(validView(2, { x: 0.1, y: 0.5, zoom: 9 }).zoom).toBe(5);
  });
});
