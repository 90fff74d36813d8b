// The binder's tree: its rows with selection and expansion, renaming, dragging
// rows to reorder or move them, and the keys. Keys: arrows move through the
// shown rows, Right and Left open and close, Enter opens the item, F2
// renames, Delete moves to the Trash (deletes for good in the Trash),
// Alt+arrows move the selected item, Shift+F10 or the menu key opens its menu.
//
// Only the rows in view (and a few around them) are drawn, in normal flow
// between two spacers, so a folder of thousands of items costs the page no
// more than a short one. The selected row, the row being renamed and the row
// being dragged are always drawn, wherever they are scrolled: the field keeps
// its text, the drag its source, and the tree's active item is a real row.
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { documentApi } from '../api/api';
import { BINDER_DRAG_TYPE } from '../editor/dragTypes';
import { translate } from '../i18n/i18n';
import type { EditorRegistry } from '../workspace/editorRegistry';
import {
  buildBinderTree,
  dropZone,
  isContainerKind,
  isRootKind,
  planDrop,
  planKeyboardMove,
  shownRows,
  subtreeIds,
  type BinderRow,
  type DropPlan,
  type DropZone,
  type KeyboardMove,
  type ShownRow,
} from './binderModel';
import { BinderTreeRow, rowDomId, type BinderRowHandlers } from './BinderTreeRow';

export interface BinderTreeProps {
  binder: BinderRow[];
  selectedId: string | null;
  expanded: Set<string>;
  registry: EditorRegistry;
  /** The row whose rename field is open. */
  renaming: string | null;
  onRename: (id: string | null) => void;
  onMenu: (x: number, y: number, row: BinderRow) => void;
  onSelect: (id: string, kind: string) => void;
  onToggle: (id: string) => void;
  onExpand: (id: string) => void;
  /** Enter on a row that is not a container: show it and go to its text. */
  onOpen: (id: string, kind: string) => void;
  onRefresh: () => Promise<void>;
  onError: (text: string) => void;
}

// Heights before a row is measured, and the tree's own space above and below
// its rows (kept here rather than in the style sheet, so the windowing counts
// it). A root row stands apart from what comes before it.
const ROW_HEIGHT = 26;
const ROOT_HEIGHT = 30;
const ROOT_GAP = 10;
const PADDING_TOP = 6;
const PADDING_BOTTOM = 12;

const MOVE_KEYS: Record<string, KeyboardMove> = { ArrowUp: 'up', ArrowDown: 'down', ArrowRight: 'indent', ArrowLeft: 'outdent' };

const expandable = (line: ShownRow) => isContainerKind(line.node.meta.kind) || line.node.children.length > 0;
const gapBefore = (line: ShownRow, index: number) => index > 0 && isRootKind(line.node.meta.kind);

export function BinderTree(props: BinderTreeProps) {
  const { binder, selectedId, expanded, registry, renaming, onRename, onMenu, onSelect, onToggle, onExpand, onOpen, onRefresh, onError } = props;
  const tree = useMemo(() => buildBinderTree(binder), [binder]);
  const rows = useMemo(() => shownRows(tree, expanded), [tree, expanded]);
  const indexById = useMemo(() => new Map(rows.map((line, i) => [line.node.meta.id, i])), [rows]);
  const [hint, setHint] = useState<{ id: string; zone: DropZone } | null>(null);
  // The ref answers the drag events at once; the state keeps the row drawn.
  const dragged = useRef<string | null>(null);
  const [dragging, setDragging] = useState<string | null>(null);
  const treeRef = useRef<HTMLDivElement>(null);

  const selectedIndex = selectedId ? (indexById.get(selectedId) ?? -1) : -1;
  const pinned = [selectedId, renaming, dragging].map((id) => (id ? (indexById.get(id) ?? -1) : -1)).filter((i) => i >= 0);
  const itemKey = useCallback((index: number) => rows[index].node.meta.id, [rows]);
  const estimateSize = useCallback((index: number) => (isRootKind(rows[index].node.meta.kind) ? ROOT_HEIGHT + (index > 0 ? ROOT_GAP : 0) : ROW_HEIGHT), [rows]);
  const windowed = useVirtualizer({
    count: rows.length,
    getScrollElement: () => treeRef.current,
    estimateSize,
    getItemKey: itemKey,
    overscan: 6,
    paddingStart: PADDING_TOP,
    paddingEnd: PADDING_BOTTOM,
    // Rows are drawn in React's own batch, not inside each scroll event.
    useFlushSync: false,
    rangeExtractor: (range: Range) => {
      const inView = defaultRangeExtractor(range);
      const extra = pinned.filter((i) => !inView.includes(i));
      return extra.length ? [...new Set([...inView, ...extra])].sort((a, b) => a - b) : inView;
    },
  });

  // A row selected anywhere (here, in the editor, the outliner, a search) is
  // scrolled into view once, as soon as it is shown.
  const revealed = useRef<string | null>(null);
  useEffect(() => {
    if (!selectedId) revealed.current = null;
    if (!selectedId || selectedIndex < 0 || revealed.current === selectedId) return;
    revealed.current = selectedId;
    windowed.scrollToIndex(selectedIndex, { align: 'auto' });
  });

  const fail = (reason: unknown) => onError(String(reason));

  const carryOut = async (id: string, plan: DropPlan, zone: DropZone) => {
    try {
      if (plan.kind === 'trash') {
        await documentApi.moveToTrash(id);
      } else {
        await documentApi.moveDocument(id, plan.parent, plan.index);
        if (zone === 'into' && !expanded.has(plan.parent)) onExpand(plan.parent);
      }
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

  const trashOrDelete = async (row: BinderRow) => {
    if (isRootKind(row.kind)) return;
    try {
      if (row.in_trash) {
        if (!window.confirm(translate('Delete permanently? This cannot be undone.'))) return;
        await registry.purge(subtreeIds(binder, row.id), () => documentApi.purgeDocument(row.id));
      } else {
        await documentApi.moveToTrash(row.id);
      }
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

  const openMenuAtRow = (row: BinderRow) => {
    const element = treeRef.current?.querySelector<HTMLElement>(`[data-id="${CSS.escape(row.id)}"]`);
    element?.scrollIntoView({ block: 'nearest' });
    const box = element?.getBoundingClientRect();
    onMenu(box ? box.left + 24 : 0, box ? box.bottom : 0, row);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (renaming || event.target !== event.currentTarget) return;
    const at = selectedIndex;
    const node = rows[at]?.node;
    const select = (target: { meta: BinderRow } | undefined) => target && onSelect(target.meta.id, target.meta.kind);
    if (event.altKey && !event.ctrlKey && !event.metaKey && MOVE_KEYS[event.key]) {
      event.preventDefault();
      const plan = node && planKeyboardMove(binder, node.meta.id, MOVE_KEYS[event.key]);
      if (plan) void carryOut(node.meta.id, plan, event.key === 'ArrowRight' ? 'into' : 'before');
      return;
    }
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const open = node && expanded.has(node.meta.id);
    switch (event.key) {
      case 'ArrowDown':
        select(rows[at < 0 ? 0 : Math.min(rows.length - 1, at + 1)]?.node);
        break;
      case 'ArrowUp':
        select(rows[Math.max(0, at - 1)]?.node);
        break;
      case 'Home':
        select(rows[0]?.node);
        break;
      case 'End':
        select(rows[rows.length - 1]?.node);
        break;
      case 'ArrowRight':
        if (node && node.children.length && !open) onToggle(node.meta.id);
        else if (node && open) select(node.children[0]);
        break;
      case 'ArrowLeft':
        if (node && open) onToggle(node.meta.id);
        else if (node?.meta.parent) select(rows[indexById.get(node.meta.parent) ?? -1]?.node);
        break;
      case 'Enter':
        if (!node) return;
        if (isContainerKind(node.meta.kind)) onToggle(node.meta.id);
        else onOpen(node.meta.id, node.meta.kind);
        break;
      case 'F2':
        if (node && !isRootKind(node.meta.kind) && !node.meta.in_trash) onRename(node.meta.id);
        break;
      case 'Delete':
        if (node) void trashOrDelete(node.meta);
        break;
      case 'ContextMenu':
        if (node) openMenuAtRow(node.meta);
        break;
      case 'F10':
        if (!event.shiftKey || !node) return;
        openMenuAtRow(node.meta);
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  };

  const endDrag = () => {
    dragged.current = null;
    setDragging(null);
    setHint(null);
  };

  // The rows' handlers read this render's state through `latest`, so the one
  // handlers object never changes and a row redraws only for what it shows.
  const latest = useRef<BinderRowHandlers>(null!);
  latest.current = {
    choose: (row) => {
      if (isContainerKind(row.kind)) onToggle(row.id);
      onSelect(row.id, row.kind);
    },
    toggle: onToggle,
    startRename: (row) => onRename(row.id),
    openMenu: (event, row) => onMenu(event.clientX, event.clientY, row),
    dragStart: (event, row) => {
      dragged.current = row.id;
      setDragging(row.id);
      event.dataTransfer.effectAllowed = 'move';
      event.dataTransfer.setData(BINDER_DRAG_TYPE, row.id);
    },
    dragOver: (event, row) => {
      if (!dragged.current) return;
      const box = event.currentTarget.getBoundingClientRect();
      const zone = dropZone(event.clientY, box.top, box.height, !isRootKind(row.kind));
      if (!planDrop(binder, dragged.current, row.id, zone)) {
        if (hint) setHint(null);
        event.dataTransfer.dropEffect = 'none';
        return;
      }
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      if (hint?.id !== row.id || hint.zone !== zone) setHint({ id: row.id, zone });
    },
    dragLeave: (event, row) => {
      if (hint?.id === row.id && !event.currentTarget.contains(event.relatedTarget as Node | null)) setHint(null);
    },
    dragEnd: endDrag,
    drop: (event, row) => {
      const id = dragged.current;
      endDrag();
      if (!id) return;
      event.preventDefault();
      const box = event.currentTarget.getBoundingClientRect();
      const zone = dropZone(event.clientY, box.top, box.height, !isRootKind(row.kind));
      const plan = planDrop(binder, id, row.id, zone);
      if (plan) void carryOut(id, plan, isRootKind(row.kind) ? 'into' : zone);
    },
    renameDone: (renamed) => {
      onRename(null);
      treeRef.current?.focus();
      if (renamed) void onRefresh();
    },
    error: onError,
  };
  const handlers = useMemo<BinderRowHandlers>(
    () => ({
      choose: (row) => latest.current.choose(row),
      toggle: (id) => latest.current.toggle(id),
      startRename: (row) => latest.current.startRename(row),
      openMenu: (event, row) => latest.current.openMenu(event, row),
      dragStart: (event, row) => latest.current.dragStart(event, row),
      dragOver: (event, row) => latest.current.dragOver(event, row),
      dragLeave: (event, row) => latest.current.dragLeave(event, row),
      dragEnd: () => latest.current.dragEnd(),
      drop: (event, row) => latest.current.drop(event, row),
      renameDone: (renamed) => latest.current.renameDone(renamed),
      error: (text) => latest.current.error(text),
    }),
    [],
  );

  // The drawn rows in order, with a spacer wherever rows are left out.
  const drawn: ReactNode[] = [];
  const drawnIds = new Set<string>();
  let bottom = 0;
  for (const item of windowed.getVirtualItems()) {
    const line = rows[item.index];
    const row = line.node.meta;
    if (item.start > bottom) drawn.push(<div key={`space-${row.id}`} className="binder-space" aria-hidden="true" style={{ height: item.start - bottom }} />);
    drawnIds.add(row.id);
    drawn.push(
      <div key={row.id} role="none" className={'binder-item' + (gapBefore(line, item.index) ? ' apart' : '')} data-index={item.index} ref={windowed.measureElement}>
        <BinderTreeRow
          row={row}
          depth={line.depth}
          setSize={line.setSize}
          posInSet={line.posInSet}
          expandable={expandable(line)}
          open={expanded.has(row.id)}
          selected={row.id === selectedId}
          renaming={row.id === renaming}
          hint={hint?.id === row.id ? hint.zone : null}
          handlers={handlers}
        />
      </div>,
    );
    bottom = item.end;
  }
  const total = windowed.getTotalSize();
  if (total > bottom) drawn.push(<div key="space-end" className="binder-space" aria-hidden="true" style={{ height: total - bottom }} />);

  return (
    <div
      className="binder-tree"
      role="tree"
      aria-label={translate('Binder')}
      aria-activedescendant={selectedId && drawnIds.has(selectedId) ? rowDomId(selectedId) : undefined}
      tabIndex={0}
      ref={treeRef}
      onKeyDown={onKeyDown}
    >
      {drawn}
    </div>
  );
}
