import { describe, expect, it } from 'vitest';
import type { BinderRow } from '../binder/binderModel';
import { cycleSort, outlineRows, readColumns, wordTotals } from './outlinerModel';

const row = (id: string, parent: string | null, order: number, extra: Partial<BinderRow> = {}): BinderRow =>
  ({ id, parent, order, title: id, kind: 'document', synopsis: '', card_title: '', icon: '', status: '', labels: [], word_count: 0, word_goal: 0, created_at: '', modified_at: '', in_trash: false, ...extra }) as BinderRow;

describe('outliner table', () => {
  it('cycles a column: ascending, descending, binder order', () => {
    const first = cycleSort(null, 'words');
    const second = cycleSort(first, 'words');
    expect([first, second, cycleSort(second, 'words')]).toEqual([{ column: 'words', descending: false }, { column: 'words', descending: true }, null]);
  });

  it.each([
    ['["words","nothing"]', ['title', 'words']],
    ['[]', ['title']],
    ['not json', ['title', 'synopsis', 'status', 'label', 'words']],
  ])('reads the stored columns %s', (stored, columns) => expect(readColumns(stored)).toEqual(columns));

  it('totals words over the subtree and sorts each sibling group by itself, undefined statuses last', () => {
    const rows = [
      row('root', null, 0, { kind: 'draft_root' }),
      row('folder', 'root', 0, { kind: 'folder' }),
      row('a', 'folder', 0, { word_count: 300, status: 'Gone' }),
      row('b', 'folder', 1, { word_count: 200, status: 'Done' }),
      row('c', 'root', 1, { word_count: 50, status: 'To Do' }),
    ];
    const totals = wordTotals(rows);
    expect(totals.get('folder')).toBe(500);
    const ids = (sort: Parameters<typeof outlineRows>[3], collapsed = new Set<string>()) =>
      outlineRows(rows, 'root', collapsed, sort, ['To Do', 'Done'], totals).map((r) => r.meta.id);
    expect(ids(null)).toEqual(['folder', 'a', 'b', 'c']);
    expect(ids({ column: 'words', descending: false })).toEqual(['c', 'folder', 'b', 'a']);
    expect(ids({ column: 'status', descending: false })).toEqual(['c', 'folder', 'b', 'a']);
    expect(ids(null, new Set(['folder']))).toEqual(['folder', 'c']);
  });
});
