import { describe, expect, it } from 'vitest';
import { setLanguage } from '../i18n/i18n';
import {
  buildBinderTree,
  childrenOf,
  displayTitle,
  dropZone,
  flattenBinder,
  isWithin,
  parentForNew,
  planDrop,
  planKeyboardMove,
  shownRows,
  type BinderRow,
} from './binderModel';

const row = (id: string, kind: string, parent: string | null, order: number, title = id, in_trash = kind === 'trash_root'): BinderRow =>
  ({ id, kind, parent, order, title, labels: [], status: '', word_count: 0, in_trash }) as unknown as BinderRow;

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

  it('shows the children of expanded rows only, each with its depth and place among its siblings', () => {
    const shown = (open: string[]) => shownRows(buildBinderTree(rows), new Set(open)).map((r) => [r.node.meta.id, r.depth, r.posInSet, r.setSize]);
    expect(shown(['draft', 'part'])).toEqual([
      ['draft', 0, 1, 3],
      ['part', 1, 1, 2],
      ['c1', 2, 1, 2],
      ['c1b', 2, 2, 2],
      ['c2', 1, 2, 2],
      ['research', 0, 2, 3],
      ['trash', 0, 3, 3],
    ]);
    // An expanded row under a closed one stays hidden.
    expect(shown(['c1']).map(([id]) => id)).toEqual(['draft', 'research', 'trash']);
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

describe('dropping rows', () => {
  const tree = [
    row('draft', 'draft_root', null, 0),
    row('trash', 'trash_root', null, 2),
    row('a', 'document', 'draft', 0),
    row('b', 'document', 'draft', 1),
    row('c', 'document', 'draft', 2),
    row('f', 'folder', 'draft', 3),
    row('f1', 'document', 'f', 0),
    row('f2', 'document', 'f', 1),
    row('t', 'folder', 'trash', 0, 't', true),
    row('t1', 'document', 't', 0, 't1', true),
  ];

  it.each([
    [10, 'before'],
    [24.9, 'before'],
    [25, 'into'],
    [75, 'into'],
    [75.1, 'after'],
  ])('a pointer %d%% down a row drops %s', (percent, zone) => {
    expect(dropZone(100 + percent * 0.2, 100, 20, true)).toBe(zone);
  });

  it('drops into a root wherever the pointer is', () => {
    expect(dropZone(101, 100, 20, false)).toBe('into');
    expect(planDrop(tree, 'a', 'draft', 'before')).toEqual({ kind: 'move', parent: 'draft', index: 3 });
  });

  it.each([
    ['A after C: index among B, C', 'a', 'c', 'after', { kind: 'move', parent: 'draft', index: 2 }],
    ['C before A', 'c', 'a', 'before', { kind: 'move', parent: 'draft', index: 0 }],
    ['the folder after a row of another group, counted without it', 'f', 'a', 'after', { kind: 'move', parent: 'draft', index: 1 }],
    ['A into the folder: at its end', 'a', 'f', 'into', { kind: 'move', parent: 'f', index: 2 }],
    ['A onto the Trash', 'a', 'trash', 'into', { kind: 'trash' }],
    ['A next to a row at the top of the Trash', 'a', 't', 'after', { kind: 'trash' }],
    ['the folder into its own child', 'f', 'f1', 'into', null],
    ['the folder next to its own child', 'f', 'f1', 'after', null],
    ['a row onto itself', 'a', 'a', 'into', null],
    ['a root', 'draft', 'a', 'after', null],
    ['a trashed row onto the Trash', 't1', 'trash', 'into', null],
    ['anything into a trashed folder', 'a', 't', 'into', null],
    ['a row that is not there', 'gone', 'a', 'after', null],
  ])('%s', (_, dragged, target, zone, plan) => {
    expect(planDrop(tree, dragged, target, zone as 'before' | 'after' | 'into')).toEqual(plan);
  });

  it.each([
    ['up', 'b', { kind: 'move', parent: 'draft', index: 0 }],
    ['up', 'a', null],
    ['down', 'b', { kind: 'move', parent: 'draft', index: 2 }],
    ['down', 'f', null],
    ['indent', 'c', { kind: 'move', parent: 'b', index: 0 }],
    ['indent', 'a', null],
    ['outdent', 'f2', { kind: 'move', parent: 'draft', index: 4 }],
    ['outdent', 'a', null],
    ['down', 't1', null],
  ])('moves %s from the keyboard: %s', (move, id, plan) => {
    expect(planKeyboardMove(tree, id, move as 'up')).toEqual(plan);
  });
});
