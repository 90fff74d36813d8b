// The binder as the page sees it: kinds, root titles, sibling order, the
// tree and its flat walk, and where a new item goes.
import type { DocumentSummary } from '../api/types';
import { translate } from '../i18n/i18n';

export type BinderRow = DocumentSummary;

export const ROOT_TITLES: Record<string, string> = {
  draft_root: 'Manuscript',
  research_root: 'Research',
  trash_root: 'Trash',
};

const CONTAINER_KINDS = new Set(['folder', 'draft_root', 'research_root', 'trash_root']);

export const isContainerKind = (kind: string | null | undefined) => CONTAINER_KINDS.has(kind ?? '');
export const isRootKind = (kind: string | null | undefined) => (kind ?? '') in ROOT_TITLES;

/** A root still titled by its default shows the translated title. */
export function displayTitle(row: Pick<BinderRow, 'kind' | 'title'>): string {
  const root = ROOT_TITLES[row.kind];
  return root && row.title === root ? translate(root) : row.title;
}

function sortedByOrder(rows: BinderRow[]): BinderRow[] {
  return rows.map((row, i) => ({ row, i })).sort((a, b) => a.row.order - b.row.order || a.i - b.i).map(({ row }) => row);
}

function groupByParent(rows: BinderRow[]): Map<string | null, BinderRow[]> {
  const groups = new Map<string | null, BinderRow[]>();
  for (const row of rows) {
    const parent = row.parent ?? null;
    const group = groups.get(parent);
    if (group) group.push(row);
    else groups.set(parent, [row]);
  }
  for (const [parent, group] of groups) groups.set(parent, sortedByOrder(group));
  return groups;
}

export function childrenOf(rows: BinderRow[], parentId: string | null): BinderRow[] {
  return sortedByOrder(rows.filter((row) => (row.parent ?? null) === parentId));
}

export interface BinderNode {
  meta: BinderRow;
  children: BinderNode[];
}

export function buildBinderTree(rows: BinderRow[]): BinderNode[] {
  const groups = groupByParent(rows);
  const seen = new Set<string>();
  const build = (parent: string | null): BinderNode[] =>
    (groups.get(parent) ?? [])
      .filter((row) => !seen.has(row.id) && seen.add(row.id))
      .map((row) => ({ meta: row, children: build(row.id) }));
  return build(null);
}

/** A row as the tree draws it: its depth and its place among its siblings (from 1). */
export interface ShownRow {
  node: BinderNode;
  depth: number;
  setSize: number;
  posInSet: number;
}

/** The rows the tree shows, top to bottom: each node, then its children while it is expanded. */
export function shownRows(nodes: BinderNode[], expanded: ReadonlySet<string>, depth = 0, out: ShownRow[] = []): ShownRow[] {
  nodes.forEach((node, i) => {
    out.push({ node, depth, setSize: nodes.length, posInSet: i + 1 });
    if (expanded.has(node.meta.id)) shownRows(node.children, expanded, depth + 1, out);
  });
  return out;
}

export interface FlatEntry {
  meta: BinderRow;
  depth: number;
  hasChildren: boolean;
}

/** The rows below `parentId`, depth first, each sibling group in binder order. */
export function flattenBinder(rows: BinderRow[], parentId: string | null): FlatEntry[] {
  const groups = groupByParent(rows);
  const out: FlatEntry[] = [];
  const seen = new Set<string>();
  const walk = (parent: string | null, depth: number) => {
    for (const row of groups.get(parent) ?? []) {
      if (seen.has(row.id)) continue;
      seen.add(row.id);
      const children = groups.get(row.id) ?? [];
      out.push({ meta: row, depth, hasChildren: children.length > 0 });
      walk(row.id, depth + 1);
    }
  };
  walk(parentId, 0);
  return out;
}

/** Whether `id` is `ancestorId` or lies below it; a broken chain counts as no. */
export function isWithin(rows: BinderRow[], ancestorId: string, id: string): boolean {
  const byId = new Map(rows.map((row) => [row.id, row]));
  const visited = new Set<string>();
  for (let current: string | null | undefined = id; current; current = byId.get(current)?.parent) {
    if (current === ancestorId) return true;
    if (visited.has(current) || !byId.has(current)) return false;
    visited.add(current);
  }
  return false;
}

/** The parent of a new item for the current selection, or null. */
export function parentForNew(rows: BinderRow[], selectedId: string | null): string | null {
  if (!selectedId) return rows.find((row) => row.kind === 'draft_root')?.id ?? null;
  const selected = rows.find((row) => row.id === selectedId);
  if (!selected) return null;
  return isContainerKind(selected.kind) ? selected.id : (selected.parent ?? null);
}

export function rowById(rows: BinderRow[], id: string | null | undefined): BinderRow | undefined {
  return id ? rows.find((row) => row.id === id) : undefined;
}

export type DropZone = 'before' | 'after' | 'into';

export type DropPlan = { kind: 'move'; parent: string; index: number } | { kind: 'trash' };

/** Where in a row a drop lands: its top quarter before, its bottom quarter after, else into it. */
export function dropZone(pointerY: number, rowTop: number, rowHeight: number, zonesAllowed: boolean): DropZone {
  if (!zonesAllowed) return 'into';
  const r = (pointerY - rowTop) / Math.max(1, rowHeight);
  return r < 0.25 ? 'before' : r > 0.75 ? 'after' : 'into';
}

/**
 * What dropping `draggedId` on `targetId` in `zone` does, or null when it is
 * refused. The index is counted among the new parent's children without the
 * dragged row, as `move_document` places it.
 */
export function planDrop(rows: BinderRow[], draggedId: string, targetId: string, zone: DropZone): DropPlan | null {
  const dragged = rowById(rows, draggedId);
  const target = rowById(rows, targetId);
  if (!dragged || !target || dragged.id === target.id || isRootKind(dragged.kind)) return null;
  const effective = isRootKind(target.kind) ? 'into' : zone;
  const parentId = effective === 'into' ? target.id : target.parent;
  if (!parentId || isWithin(rows, dragged.id, parentId)) return null;
  const parent = rowById(rows, parentId);
  if (!parent) return null;
  if (parent.kind === 'trash_root') return dragged.in_trash ? null : { kind: 'trash' };
  if (parent.in_trash) return null;
  const siblings = childrenOf(rows, parentId).filter((row) => row.id !== dragged.id);
  const at = siblings.findIndex((row) => row.id === target.id);
  const index = effective === 'into' ? siblings.length : effective === 'before' ? at : at + 1;
  return { kind: 'move', parent: parentId, index: Math.max(0, index) };
}

export type KeyboardMove = 'up' | 'down' | 'indent' | 'outdent';

/**
 * The drop that moves the selected row one step from the keyboard: up or
 * down among its siblings, into the end of the sibling above it, or out to
 * just after its parent. Null when the step is not possible.
 */
export function planKeyboardMove(rows: BinderRow[], id: string, move: KeyboardMove): DropPlan | null {
  const row = rowById(rows, id);
  if (!row?.parent || row.in_trash) return null;
  const siblings = childrenOf(rows, row.parent);
  const at = siblings.findIndex((r) => r.id === id);
  const plan = (() => {
    switch (move) {
      case 'up':
        return at > 0 ? planDrop(rows, id, siblings[at - 1].id, 'before') : null;
      case 'down':
        return at < siblings.length - 1 ? planDrop(rows, id, siblings[at + 1].id, 'after') : null;
      case 'indent':
        return at > 0 ? planDrop(rows, id, siblings[at - 1].id, 'into') : null;
      default: {
        const parent = rowById(rows, row.parent);
        return parent && !isRootKind(parent.kind) ? planDrop(rows, id, parent.id, 'after') : null;
      }
    }
  })();
  // The keyboard never sends an item to the Trash: Delete does that.
  return plan?.kind === 'move' ? plan : null;
}

/** The row and every row below it. */
export function subtreeIds(rows: BinderRow[], id: string): string[] {
  return rows.filter((row) => isWithin(rows, id, row.id)).map((row) => row.id);
}
