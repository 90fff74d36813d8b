// The binder column: its header and the tree of the project under the three
// roots, with selection, expansion, renaming, dragging rows to reorder or
// move them, and each row's context menu. Keys: arrows move through the
// visible rows, Right and Left open and close, Enter opens the item, F2
// renames, Delete moves to the Trash (deletes for good in the Trash),
// Alt+arrows move the selected item, Shift+F10 or the menu key opens its menu.
import { useMemo, useRef, useState, type DragEvent, type KeyboardEvent } from 'react';
import { documentApi } from '../api/api';
import { BINDER_DRAG_TYPE } from '../editor/dragTypes';
import { formatNumber, translate } from '../i18n/i18n';
import { UiIcon, type IconName } from '../ui/UiIcon';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { CharactersPanel } from '../characters/CharactersPanel';
import { AddToCollectionMenu, CollectionDialogHost, CollectionList, CollectionTabs, type DialogRequest } from '../collections/CollectionTabs';
import { useCollections } from '../collections/useCollections';
import { BinderContextMenu, type RowMenuActions } from './BinderContextMenu';
import {
  buildBinderTree,
  displayTitle,
  dropZone,
  isContainerKind,
  isRootKind,
  parentForNew,
  planDrop,
  planKeyboardMove,
  subtreeIds,
  type BinderNode,
  type BinderRow,
  type DropPlan,
  type DropZone,
  type KeyboardMove,
} from './binderModel';
import { BinderIcon, isKnownIcon } from './icons';
import { LabelDot, StatusBadge } from './organization';

export interface BinderPanelProps {
  binder: BinderRow[];
  selectedId: string | null;
  expanded: Set<string>;
  registry: EditorRegistry;
  onSelect: (id: string, kind: string) => void;
  onToggle: (id: string) => void;
  onExpand: (id: string) => void;
  /** Enter on a row that is not a container: show it and go to its text. */
  onOpen: (id: string, kind: string) => void;
  onRefresh: () => Promise<void>;
  onError: (text: string) => void;
  /** Opens the relationship map on a character. */
  onOpenMap?: (characterId: string) => void;
  /** The tab row's Relations button: the relationship map with no focus. */
  onOpenRelationshipMap?: () => void;
}

function lineIcon(row: BinderRow, open: boolean): IconName {
  if (row.kind === 'trash_root') return 'trash';
  if (isContainerKind(row.kind)) return open ? 'folderOpen' : 'folder';
  return 'document';
}

function RowIcon({ row, open }: { row: BinderRow; open: boolean }) {
  if (isKnownIcon(row.icon)) return <BinderIcon id={row.icon!} size={15} className="binder-icon" />;
  return <UiIcon name={lineIcon(row, open)} size={15} className="binder-icon" />;
}

function RenameField({ row, onDone, onError }: { row: BinderRow; onDone: (renamed: boolean) => void; onError: (text: string) => void }) {
  const [text, setText] = useState(row.title);
  const busy = useRef(false);
  const commit = async () => {
    const title = text.trim();
    if (!title || busy.current) return false;
    busy.current = true;
    try {
      await documentApi.renameDocument(row.id, title);
      onDone(true);
    } catch (reason) {
      onError(String(reason));
    } finally {
      busy.current = false;
    }
    return true;
  };
  return (
    <input
      className="binder-rename"
      autoFocus
      value={text}
      aria-label={translate('Title')}
      onChange={(event) => setText(event.target.value)}
      onClick={(event) => event.stopPropagation()}
      onDoubleClick={(event) => event.stopPropagation()}
      onBlur={() => void commit()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') void commit().then((done) => done || onDone(false));
        else if (event.key === 'Escape') onDone(false);
      }}
    />
  );
}

function visibleRows(nodes: BinderNode[], expanded: Set<string>, out: BinderNode[] = []): BinderNode[] {
  for (const node of nodes) {
    out.push(node);
    if (expanded.has(node.meta.id)) visibleRows(node.children, expanded, out);
  }
  return out;
}

/** The tree keeps the focus; the selected row is its active item for assistive technology. */
const rowDomId = (id: string) => `binder-row-${id}`;

const MOVE_KEYS: Record<string, KeyboardMove> = { ArrowUp: 'up', ArrowDown: 'down', ArrowRight: 'indent', ArrowLeft: 'outdent' };

export function BinderPanel(props: BinderPanelProps) {
  const { binder, selectedId, expanded, registry, onSelect, onToggle, onExpand, onOpen, onRefresh, onError, onOpenMap } = props;
  const collections = useCollections(binder, onError);
  const [collectionDialog, setCollectionDialog] = useState<DialogRequest>(null);
  const tree = useMemo(() => buildBinderTree(binder), [binder]);
  const [renaming, setRenaming] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; row: BinderRow } | null>(null);
  const [hint, setHint] = useState<{ id: string; zone: DropZone } | null>(null);
  const dragged = useRef<string | null>(null);
  const treeRef = useRef<HTMLDivElement>(null);

  const fail = (reason: unknown) => onError(String(reason));

  const create = async (kind: 'document' | 'folder') => {
    const parent = parentForNew(binder, selectedId);
    if (!parent) {
      onError(translate('No suitable parent folder. Select a folder first.'));
      return;
    }
    try {
      await documentApi.createDocument(parent, kind);
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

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

  const choose = (row: BinderRow) => {
    if (isContainerKind(row.kind)) onToggle(row.id);
    onSelect(row.id, row.kind);
  };

  const rowElement = (id: string) => treeRef.current?.querySelector<HTMLElement>(`[data-id="${CSS.escape(id)}"]`) ?? null;

  const openMenuAtRow = (row: BinderRow) => {
    const box = rowElement(row.id)?.getBoundingClientRect();
    setMenu({ x: box ? box.left + 24 : 0, y: box ? box.bottom : 0, row });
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

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (renaming || event.target !== event.currentTarget) return;
    const rows = visibleRows(tree, expanded);
    const at = rows.findIndex((n) => n.meta.id === selectedId);
    const node = rows[at];
    const select = (target: BinderNode | undefined) => {
      if (!target) return;
      onSelect(target.meta.id, target.meta.kind);
      rowElement(target.meta.id)?.scrollIntoView({ block: 'nearest' });
    };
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
        select(rows[at < 0 ? 0 : Math.min(rows.length - 1, at + 1)]);
        break;
      case 'ArrowUp':
        select(rows[Math.max(0, at - 1)]);
        break;
      case 'Home':
        select(rows[0]);
        break;
      case 'End':
        select(rows[rows.length - 1]);
        break;
      case 'ArrowRight':
        if (node && node.children.length && !open) onToggle(node.meta.id);
        else if (node && open) select(node.children[0]);
        break;
      case 'ArrowLeft':
        if (node && open) onToggle(node.meta.id);
        else if (node?.meta.parent) select(rows.find((n) => n.meta.id === node.meta.parent));
        break;
      case 'Enter':
        if (!node) return;
        if (isContainerKind(node.meta.kind)) onToggle(node.meta.id);
        else onOpen(node.meta.id, node.meta.kind);
        break;
      case 'F2':
        if (node && !isRootKind(node.meta.kind) && !node.meta.in_trash) setRenaming(node.meta.id);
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

  const dragOver = (event: DragEvent<HTMLDivElement>, row: BinderRow) => {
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
  };

  const drop = (event: DragEvent<HTMLDivElement>, row: BinderRow) => {
    const id = dragged.current;
    dragged.current = null;
    setHint(null);
    if (!id) return;
    event.preventDefault();
    const box = event.currentTarget.getBoundingClientRect();
    const zone = dropZone(event.clientY, box.top, box.height, !isRootKind(row.kind));
    const plan = planDrop(binder, id, row.id, zone);
    if (plan) void carryOut(id, plan, isRootKind(row.kind) ? 'into' : zone);
  };

  const menuActions: RowMenuActions = {
    registry,
    binder,
    onRefresh,
    onError,
    onExpand,
    onRename: (id) => setRenaming(id),
    onSelect: (id, kind) => onSelect(id, kind),
  };

  const renderNode = (node: BinderNode, depth: number) => {
    const row = node.meta;
    const root = isRootKind(row.kind);
    const open = expanded.has(row.id);
    const expandable = isContainerKind(row.kind) || node.children.length > 0;
    const classes = [
      'binder-row',
      root && 'root',
      row.id === selectedId && 'selected',
      row.in_trash && 'in-trash',
      hint?.id === row.id && `drop-${hint.zone}`,
    ]
      .filter(Boolean)
      .join(' ');
    return (
      <div key={row.id} role="none">
        <div
          className={classes}
          role="treeitem"
          id={rowDomId(row.id)}
          aria-selected={row.id === selectedId}
          aria-expanded={expandable ? open : undefined}
          data-id={row.id}
          style={{ paddingLeft: 4 + 16 * depth }}
          draggable={!root && renaming !== row.id}
          onClick={() => choose(row)}
          onDoubleClick={() => !root && setRenaming(row.id)}
          onContextMenu={(event) => {
            event.preventDefault();
            setMenu({ x: event.clientX, y: event.clientY, row });
          }}
          onDragStart={(event) => {
            dragged.current = row.id;
            event.dataTransfer.effectAllowed = 'move';
            event.dataTransfer.setData(BINDER_DRAG_TYPE, row.id);
          }}
          onDragOver={(event) => dragOver(event, row)}
          onDragLeave={(event) => {
            if (hint?.id === row.id && !event.currentTarget.contains(event.relatedTarget as Node | null)) setHint(null);
          }}
          onDragEnd={() => {
            dragged.current = null;
            setHint(null);
          }}
          onDrop={(event) => drop(event, row)}
        >
          {expandable ? (
            <span
              className="binder-chevron"
              onClick={(event) => {
                if (isContainerKind(row.kind)) return;
                event.stopPropagation();
                onToggle(row.id);
              }}
            >
              <UiIcon name={open ? 'chevronDown' : 'chevronRight'} size={14} />
            </span>
          ) : (
            <span className="binder-chevron spacer" />
          )}
          <RowIcon row={row} open={open} />
          {renaming === row.id ? (
            <RenameField
              row={row}
              onError={onError}
              onDone={(renamed) => {
                setRenaming(null);
                treeRef.current?.focus();
                if (renamed) void onRefresh();
              }}
            />
          ) : (
            <span className="binder-title">{displayTitle(row)}</span>
          )}
          {!root && <LabelDot name={row.labels?.[0] ?? ''} />}
          {!root && !row.in_trash && <StatusBadge name={row.status} compact />}
          {row.word_count > 0 && <span className="binder-words">{translate('{n}w', { n: formatNumber(row.word_count) })}</span>}
        </div>
        {expandable && open && node.children.length > 0 && (
          <div role="group">{node.children.map((child) => renderNode(child, depth + 1))}</div>
        )}
      </div>
    );
  };

  return (
    <div className="binder-root">
      <CollectionTabs state={collections} onDialog={setCollectionDialog} onOpenRelationshipMap={props.onOpenRelationshipMap} />
      <div className="binder-header">
        <span className="binder-header-title">{translate('Binder')}</span>
        <button type="button" className="binder-header-btn" title={translate('New Document')} aria-label={translate('New Document')} onClick={() => void create('document')}>
          <UiIcon name="document" size={14} />
        </button>
        <button type="button" className="binder-header-btn" title={translate('New Folder')} aria-label={translate('New Folder')} onClick={() => void create('folder')}>
          <UiIcon name="folder" size={14} />
        </button>
        <button type="button" className="binder-header-btn" title={translate('Refresh')} aria-label={translate('Refresh')} onClick={() => void onRefresh()}>
          <UiIcon name="refresh" size={14} />
        </button>
      </div>
      {collections.activeTab === 'characters' ? (
        <CharactersPanel binder={binder} onOpenDocument={(id, kind) => onSelect(id, kind)} onOpenMap={onOpenMap} onRefresh={onRefresh} onError={onError} />
      ) : collections.active ? (
        <CollectionList state={collections} selectedId={selectedId} onSelect={onSelect} />
      ) : (
      <div
        className="binder-tree"
        role="tree"
        aria-label={translate('Binder')}
        aria-activedescendant={selectedId && binder.some((r) => r.id === selectedId) ? rowDomId(selectedId) : undefined}
        tabIndex={0}
        ref={treeRef}
        onKeyDown={onKeyDown}
      >
        {tree.map((node) => renderNode(node, 0))}
      </div>
      )}
      {menu && (
        <BinderContextMenu
          x={menu.x}
          y={menu.y}
          row={menu.row}
          actions={menuActions}
          onClose={() => setMenu(null)}
          extra={<AddToCollectionMenu row={menu.row} state={collections} onDialog={setCollectionDialog} />}
        />
      )}
      <CollectionDialogHost request={collectionDialog} state={collections} onClose={() => setCollectionDialog(null)} />
    </div>
  );
}
