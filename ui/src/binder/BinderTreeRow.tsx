// One row of the binder tree: chevron, icon, title or rename field, label,
// status and word count. Drawn again only when something it shows changes,
// so moving the selection redraws two rows, not the whole tree.
import { memo, useContext, useRef, useState, type DragEvent, type MouseEvent } from 'react';
import { documentApi } from '../api/api';
import { formatNumber, LanguageContext, translate } from '../i18n/i18n';
import { UiIcon, type IconName } from '../ui/UiIcon';
import { displayTitle, isContainerKind, isRootKind, type BinderRow, type DropZone } from './binderModel';
import { BinderIcon, isKnownIcon } from './icons';
import { LabelDot, StatusBadge } from './organization';

/** What a row does with the pointer; one object for the life of the tree, so rows keep their memo. */
export interface BinderRowHandlers {
  choose(row: BinderRow): void;
  toggle(id: string): void;
  startRename(row: BinderRow): void;
  openMenu(event: MouseEvent<HTMLDivElement>, row: BinderRow): void;
  dragStart(event: DragEvent<HTMLDivElement>, row: BinderRow): void;
  dragOver(event: DragEvent<HTMLDivElement>, row: BinderRow): void;
  dragLeave(event: DragEvent<HTMLDivElement>, row: BinderRow): void;
  dragEnd(): void;
  drop(event: DragEvent<HTMLDivElement>, row: BinderRow): void;
  renameDone(renamed: boolean): void;
  error(text: string): void;
}

/** The tree keeps the focus; the selected row is its active item for assistive technology. */
export const rowDomId = (id: string) => `binder-row-${id}`;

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

export interface BinderTreeRowProps {
  row: BinderRow;
  depth: number;
  setSize: number;
  posInSet: number;
  /** A container or a row with children: it has a chevron. */
  expandable: boolean;
  open: boolean;
  selected: boolean;
  renaming: boolean;
  hint: DropZone | null;
  handlers: BinderRowHandlers;
}

export const BinderTreeRow = memo(function BinderTreeRow({ row, depth, setSize, posInSet, expandable, open, selected, renaming, hint, handlers }: BinderTreeRowProps) {
  // A change of language redraws the root titles and counts past the memo.
  useContext(LanguageContext);
  const root = isRootKind(row.kind);
  const classes = ['binder-row', root && 'root', selected && 'selected', row.in_trash && 'in-trash', hint && `drop-${hint}`].filter(Boolean).join(' ');
  return (
    <div
      className={classes}
      role="treeitem"
      id={rowDomId(row.id)}
      aria-level={depth + 1}
      aria-setsize={setSize}
      aria-posinset={posInSet}
      aria-selected={selected}
      aria-expanded={expandable ? open : undefined}
      data-id={row.id}
      style={{ paddingLeft: 4 + 16 * depth }}
      draggable={!root && !renaming}
      onClick={() => handlers.choose(row)}
      onDoubleClick={() => !root && handlers.startRename(row)}
      onContextMenu={(event) => {
        event.preventDefault();
        handlers.openMenu(event, row);
      }}
      onDragStart={(event) => handlers.dragStart(event, row)}
      onDragOver={(event) => handlers.dragOver(event, row)}
      onDragLeave={(event) => handlers.dragLeave(event, row)}
      onDragEnd={() => handlers.dragEnd()}
      onDrop={(event) => handlers.drop(event, row)}
    >
      {expandable ? (
        <span
          className="binder-chevron"
          onClick={(event) => {
            if (isContainerKind(row.kind)) return;
            event.stopPropagation();
            handlers.toggle(row.id);
          }}
        >
          <UiIcon name={open ? 'chevronDown' : 'chevronRight'} size={14} />
        </span>
      ) : (
        <span className="binder-chevron spacer" />
      )}
      <RowIcon row={row} open={open} />
      {renaming ? <RenameField row={row} onError={handlers.error} onDone={handlers.renameDone} /> : <span className="binder-title">{displayTitle(row)}</span>}
      {!root && <LabelDot name={row.labels?.[0] ?? ''} />}
      {!root && !row.in_trash && <StatusBadge name={row.status} compact />}
      {row.word_count > 0 && <span className="binder-words">{translate('{n}w', { n: formatNumber(row.word_count) })}</span>}
    </div>
  );
});
