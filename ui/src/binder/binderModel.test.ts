import { describe, expect, it } from 'vitest';
import { setLanguage } from '../i18n/i18n';
import { buildBinderTree, childrenOf, displayTitle, flattenBinder, isWithin, parentForNew, type BinderRow } from './binderModel';

const row = (id: string, kind: string, parent: string | null, order: number, title = id): BinderRow =>
  ({ id, kind, parent, order, title, labels: [], status: '', word_count: 0, in_trash: kind === 'trash_root' }) as unknown as BinderRow;

const rows = [
  row('draft', 'draft_root', null, 0, 'Manuscript'),
  row('research', 'research_root', null, 1, 'Notes'),
  row('trash', 'trash_root', null, 2, 'Trash'),
  row('c2', 'document', 'draft', 1),
  row('part', 'folder', 'draft', 0),
  row('c1', 'document', 'part', 5),
  row('c1b', 'document', 'part', 5),
  row('sub', 'document', 'c1', 0),
];

describe('binder model', () => {
  it('orders siblings by their order, rows of equal order as listed', () => {
    expect(childrenOf(rows, 'draft').map((r) => r.id)).toEqual(['part', 'c2']);
    expect(childrenOf(rows, 'part').map((r) => r.id)).toEqual(['c1', 'c1b']);
    const tree = buildBinderTree(rows);
    expect(tree.map((n) => n.meta.id)).toEqual(['draft', 'research', 'trash']);
    expect(flattenBinder(rows, 'draft').map((e) => [e.meta.id, e.depth, e.hasChildren])).toEqual([
      ['part', 0, true],
      ['c1', 1, true],
      ['sub', 2, false],
      ['c1b', 1, false],
      ['c2', 0, false],
    ]);
  });

  it('survives a tree whose parents form a loop', () => {
    const loop = [row('a', 'folder', 'b', 0), row('b', 'folder', 'a', 0)];
    expect(flattenBinder(loop, 'a').map((e) => e.meta.id)).toEqual(['b', 'a']);
    expect(isWithin(loop, 'x', 'a')).toBe(false);
  });

  it.each([
    ['nothing selected: the Manuscript', null, 'draft'],
    ['a folder: the folder itself', 'part', 'part'],
    ['a text: its parent', 'c1', 'part'],
    ['a root: the root', 'research', 'research'],
    ['an id not in the binder: none', 'gone', null],
  ])('puts a new item under %s', (_, selected, parent) => {
    expect(parentForNew(rows, selected)).toBe(parent);
  });

  it('translates a root only while it keeps its default title', () => {
    setLanguage('es');
    expect(displayTitle(rows[0])).toBe('Manuscrito');
    expect(displayTitle(rows[1])).toBe('Notes');
    expect(displayTitle(row('x', 'document', 'draft', 0, 'Manuscript'))).toBe('Manuscript');
    setLanguage('en');
  });

  it('knows what lies within what', () => {
    expect(isWithin(rows, 'part', 'sub')).toBe(true);
    expect(isWithin(rows, 'part', 'part')).toBe(true);
    expect(isWithin(rows, 'c2', 'sub')).toBe(false);
    expect(isWithin([row('o', 'document', 'missing', 0)], 'draft', 'o')).toBe(false);
  });
});
