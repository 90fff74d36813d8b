// The binder column: its header and the tree of the project under the three
// roots, with selection, expansion and renaming. Arrow keys move through the
// visible rows, Right and Left open and close, F2 renames.
import { useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { documentApi } from '../api/api';
import { formatNumber, translate } from '../i18n/i18n';
import { UiIcon, type IconName } from '../ui/UiIcon';
import { buildBinderTree, displayTitle, isContainerKind, isRootKind, parentForNew, type BinderNode, type BinderRow } from './binderModel';
import { LabelDot, StatusBadge } from './organization';

export interface BinderPanelProps {
  binder: BinderRow[];
  selectedId: string | null;
  expanded: Set<string>;
  onSelect: (id: string, kind: string) => void;
  onToggle: (id: string) => void;
  onRefresh: () => Promise<void>;
  onError: (text: string) => void;
}

function rowIcon(row: BinderRow, open: boolean): IconName {
  if (row.kind === 'trash_root') return 'trash';
  if (isContainerKind(row.kind)) return open ? 'folderOpen' : 'folder';
  return 'document';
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

export function BinderPanel(props: BinderPanelProps) {
  const { binder, selectedId, expanded, onSelect, onToggle, onRefresh, onError } = props;
  const tree = useMemo(() => buildBinderTree(binder), [binder]);
  const [renaming, setRenaming] = useState<string | null>(null);
  const treeRef = useRef<HTMLDivElement>(null);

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
      onError(String(reason));
    }
  };

  const choose = (row: BinderRow) => {
    if (isContainerKind(row.kind)) onToggle(row.id);
    onSelect(row.id, row.kind);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (renaming) return;
    const rows = visibleRows(tree, expanded);
    const at = rows.findIndex((n) => n.meta.id === selectedId);
    const node = rows[at];
    const select = (target: BinderNode | undefined) => {
      if (!target) return;
      onSelect(target.meta.id, target.meta.kind);
      treeRef.current?.querySelector<HTMLElement>(`[data-id="${target.meta.id}"]`)?.scrollIntoView({ block: 'nearest' });
    };
    const open = node && expanded.has(node.meta.id);
    switch (event.key) {
      case 'ArrowDown':
        select(rows[at < 0 ? 0 : Math.min(rows.length - 1, at + 1)]);
        break;
      case 'ArrowUp':
        select(rows[Math.max(0, at - 1)]);
        break;
      case 'ArrowRight':
        if (node && node.children.length && !open) onToggle(node.meta.id);
        else if (node && open) select(node.children[0]);
        break;
      case 'ArrowLeft':
        if (node && open) onToggle(node.meta.id);
        else if (node?.meta.parent) select(rows.find((n) => n.meta.id === node.meta.parent));
        break;
      case 'F2':
        if (node && !isRootKind(node.meta.kind)) setRenaming(node.meta.id);
        break;
      default:
        return;
    }
    event.preventDefault();
  };

  const renderNode = (node: BinderNode, depth: number) => {
    const row = node.meta;
    const root = isRootKind(row.kind);
    const open = expanded.has(row.id);
    const expandable = isContainerKind(row.kind) || node.children.length > 0;
    const classes = ['binder-row', root && 'root', row.id === selectedId && 'selected', row.in_trash && 'in-trash']
      .filter(Boolean)
      .join(' ');
    return (
      <div key={row.id} role="none">
        <div
          className={classes}
          role="treeitem"
          aria-selected={row.id === selectedId}
          aria-expanded={expandable ? open : undefined}
          data-id={row.id}
          style={{ paddingLeft: 4 + 16 * depth }}
          onClick={() => choose(row)}
          onDoubleClick={() => !root && setRenaming(row.id)}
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
          <UiIcon name={rowIcon(row, open)} size={15} className="binder-icon" />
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
      <div className="binder-tree" role="tree" aria-label={translate('Binder')} tabIndex={0} ref={treeRef} onKeyDown={onKeyDown}>
        {tree.map((node) => renderNode(node, 0))}
      </div>
    </div>
  );
}
