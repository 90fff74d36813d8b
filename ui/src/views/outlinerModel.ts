// The outliner's table: its columns, the rows of a subtree (folded, sorted
// within each sibling group), the word totals and the sort cycle.
import { childrenOf, type BinderRow } from '../binder/binderModel';

export type ColumnId = 'title' | 'synopsis' | 'status' | 'label' | 'keywords' | 'words' | 'created' | 'modified';

export const OUTLINER_COLUMNS: { id: ColumnId; header: string; width: string }[] = [
  { id: 'title', header: 'Title', width: 'minmax(180px, 1.3fr)' },
  { id: 'synopsis', header: 'Synopsis', width: 'minmax(200px, 2fr)' },
  { id: 'status', header: 'Status', width: '120px' },
  { id: 'label', header: 'Label', width: '110px' },
  { id: 'keywords', header: 'Keywords', width: '140px' },
  { id: 'words', header: 'Words', width: '80px' },
  { id: 'created', header: 'Created', width: '110px' },
  { id: 'modified', header: 'Modified', width: '110px' },
];
export const DEFAULT_COLUMNS: ColumnId[] = ['title', 'synopsis', 'status', 'label', 'words'];
export const COLUMNS_KEY = 'wm.outliner.columns';

/** Known ids in the fixed order, the title always first; anything unreadable gives the default. */
export function readColumns(stored: string | null): ColumnId[] {
  let list: unknown;
  try {
    list = stored === null ? null : JSON.parse(stored);
  } catch {
    list = null;
  }
  if (!Array.isArray(list)) return DEFAULT_COLUMNS;
  const chosen = new Set(list.filter((id): id is string => typeof id === 'string'));
  chosen.add('title');
  return OUTLINER_COLUMNS.map((c) => c.id).filter((id) => chosen.has(id));
}

export interface Sort {
  column: ColumnId;
  descending: boolean;
}

/** A header click: another column ascending, then descending, then binder order. */
export function cycleSort(sort: Sort | null, column: ColumnId): Sort | null {
  if (!sort || sort.column !== column) return { column, descending: false };
  return sort.descending ? null : { column, descending: true };
}

/** Each item's own words plus all of its descendants'. */
export function wordTotals(rows: BinderRow[]): Map<string, number> {
  const kids = new Map<string | null, BinderRow[]>();
  for (const row of rows) {
    const parent = row.parent ?? null;
    kids.set(parent, [...(kids.get(parent) ?? []), row]);
  }
  const totals = new Map<string, number>();
  const total = (row: BinderRow, seen: Set<string>): number => {
    const known = totals.get(row.id);
    if (known !== undefined) return known;
    if (seen.has(row.id)) return 0;
    seen.add(row.id);
    const sum = (kids.get(row.id) ?? []).reduce((n, child) => n + total(child, seen), row.word_count);
    totals.set(row.id, sum);
    return sum;
  };
  for (const row of rows) total(row, new Set());
  return totals;
}

export function sortKey(row: BinderRow, column: ColumnId, statuses: string[], totals: Map<string, number>): string | number {
  switch (column) {
    case 'title':
      return row.title.toLowerCase();
    case 'synopsis':
      return row.synopsis.toLowerCase();
    case 'label':
      return (row.labels[0] ?? '').toLowerCase();
    case 'keywords':
      return row.labels.slice(1).join(', ').toLowerCase();
    case 'status': {
      const at = statuses.indexOf(row.status);
      return at < 0 ? 99 : at;
    }
    case 'words':
      return totals.get(row.id) ?? row.word_count;
    case 'created':
      return row.created_at;
    default:
      return row.modified_at;
  }
}

export interface OutlineRow {
  meta: BinderRow;
  depth: number;
  hasChildren: boolean;
}

/** The root's descendants depth-first, without the children of folded rows. */
export function outlineRows(
  rows: BinderRow[],
  rootId: string,
  collapsed: Set<string>,
  sort: Sort | null,
  statuses: string[],
  totals: Map<string, number>,
): OutlineRow[] {
  const out: OutlineRow[] = [];
  const seen = new Set<string>();
  const walk = (parent: string, depth: number) => {
    let group = childrenOf(rows, parent);
    if (sort) {
      const keyed = group.map((meta) => ({ meta, key: sortKey(meta, sort.column, statuses, totals) }));
      keyed.sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0) * (sort.descending ? -1 : 1));
      group = keyed.map((k) => k.meta);
    }
    for (const meta of group) {
      if (seen.has(meta.id)) continue;
      seen.add(meta.id);
      const hasChildren = rows.some((r) => r.parent === meta.id);
      out.push({ meta, depth, hasChildren });
      if (hasChildren && !collapsed.has(meta.id)) walk(meta.id, depth + 1);
    }
  };
  walk(rootId, 0);
  return out;
}

/** The labels a keywords field stores: the row's label, then every non-empty piece. */
export function labelsFromKeywords(label: string, text: string): string[] {
  return [label, ...text.split(',').map((piece) => piece.trim()).filter(Boolean)];
}

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/** The date format of a language, made once: building it for every cell is slow. */
export function outlinerDateFormat(language: string): Intl.DateTimeFormat {
  let format = dateFormats.get(language);
  if (!format) {
    format = new Intl.DateTimeFormat(language, { dateStyle: 'medium' });
    dateFormats.set(language, format);
  }
  return format;
}
