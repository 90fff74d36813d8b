// A container's whole subtree as a table: rows fold, cells edit in place,
// headers sort for reading, and rows drag to move items in the binder.
import { defaultRangeExtractor, useVirtualizer } from '@tanstack/react-virtual';
import { useDeferredValue, useLayoutEffect, useMemo, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { documentApi } from '../api/api';
import { displayTitle, dropZone, isRootKind, planDrop, type DropZone } from '../binder/binderModel';
import { BinderIcon, isKnownIcon } from '../binder/icons';
import { LabelChip, LabelSelect, StatusBadge, StatusSelect, useOrganization } from '../binder/organization';
import { BINDER_DRAG_TYPE } from '../editor/dragTypes';
import { currentLanguage, formatNumber, translate, translatePlural } from '../i18n/i18n';
import { readText, writeRecord } from '../shell/localState';
import { UiIcon } from '../ui/UiIcon';
import type { FolderViewProps } from './CorkboardView';
import { isContainer } from './corkModel';
import {
  COLUMNS_KEY,
  cycleSort,
  DEFAULT_COLUMNS,
  labelsFromKeywords,
  OUTLINER_COLUMNS,
  outlineRows,
  outlinerDateFormat,
  readColumns,
  wordTotals,
  type ColumnId,
  type Sort,
} from './outlinerModel';

/** The local date of a stored time, or nothing when it cannot be read. */
function dateOnly(time: string, format: Intl.DateTimeFormat): string {
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '' : format.format(date);
}

type Editing = { id: string; column: ColumnId } | null;

/**
 * A row's height before it is measured: one line, or two for a synopsis,
 * which mostly wraps. Close guesses keep the first scroll from moving the
 * blocks below each one as it is measured.
 */
const ROW_ESTIMATE = 28;
const SYNOPSIS_ROW_ESTIMATE = 41;
/**
 * Rows are drawn in small blocks well ahead of the view: a scroll commits to
 * the page only when a block comes near, and no frame has to mount many rows.
 */
const BLOCK_ROWS = 5;
const BLOCK_OVERSCAN = 8;

export function OutlinerView({ folderId, binder, onOpenDocument, onRefresh, onError }: Omit<FolderViewProps, 'registry'>) {
  const { statuses } = useOrganization();
  const [columns, setColumnsState] = useState(() => readColumns(readText(COLUMNS_KEY)));
  const [sort, setSort] = useState<Sort | null>(null);
  const [collapsed, setCollapsed] = useState<Set<string>>(new Set());
  const [editing, setEditing] = useState<Editing>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const [dragged, setDragged] = useState<string | null>(null);
  const [hint, setHint] = useState<{ id: string; zone: DropZone } | null>(null);

  const dateFormat = outlinerDateFormat(currentLanguage());
  const totals = useMemo(() => wordTotals(binder), [binder]);
  const statusNames = useMemo(() => statuses.map((s) => s.name), [statuses]);
  const rows = useMemo(() => outlineRows(binder, folderId, collapsed, sort, statusNames, totals), [binder, folderId, collapsed, sort, statusNames, totals]);
  const shown = OUTLINER_COLUMNS.filter((c) => columns.includes(c.id));
  const grid = { gridTemplateColumns: shown.map((c) => c.width).join(' ') };

  const setColumns = (next: ColumnId[]) => {
    const list = readColumns(JSON.stringify(next));
    setColumnsState(list);
    writeRecord(COLUMNS_KEY, list);
  };

  const save = async (id: string, change: Record<string, unknown>) => {
    setEditing(null);
    try {
      await documentApi.updateDocument({ id, ...change });
      await onRefresh();
    } catch (reason) {
      onError(String(reason));
    }
  };

  const toggleFold = (id: string) =>
    setCollapsed((before) => {
      const next = new Set(before);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  const drop = async (targetId: string, zone: DropZone) => {
    const id = dragged;
    setDragged(null);
    setHint(null);
    if (!id) return;
    const plan = planDrop(binder, id, targetId, zone);
    if (!plan) return;
    try {
      if (plan.kind === 'trash') await documentApi.moveToTrash(id);
      else await documentApi.moveDocument(id, plan.parent, plan.index);
      if (zone === 'into') setCollapsed((before) => new Set([...before].filter((c) => c !== targetId)));
      await onRefresh();
    } catch (reason) {
      onError(String(reason));
    }
  };

  const cell = (row: (typeof rows)[number], column: ColumnId): ReactNode => {
    const { meta } = row;
    const isEditing = editing?.id === meta.id && editing.column === column;
    const label = meta.labels[0] ?? '';
    const keywords = meta.labels.slice(1).join(', ');
    switch (column) {
      case 'title':
        return (
          <div className="outliner-title" style={{ paddingLeft: 6 + 18 * row.depth }}>
            {row.hasChildren ? (
              <button
                type="button"
                className="outliner-fold"
                aria-label={collapsed.has(meta.id) ? translate('Expand') : translate('Collapse')}
                onClick={(event) => {
                  event.stopPropagation();
                  toggleFold(meta.id);
                }}
              >
                <UiIcon name={collapsed.has(meta.id) ? 'chevronRight' : 'chevronDown'} size={12} />
              </button>
            ) : (
              <span className="outliner-fold-space" />
            )}
            <span className="outliner-icon" title={translate('Double-click to open')} onDoubleClick={() => onOpenDocument(meta.id, meta.kind)}>
              {isKnownIcon(meta.icon) ? <BinderIcon id={meta.icon} size={14} /> : <UiIcon name={isContainer(meta.kind) ? 'folder' : 'document'} size={14} />}
            </span>
            {isEditing ? (
              <CellField
                initial={meta.title}
                onCancel={() => setEditing(null)}
                onCommit={(text) => {
                  const title = text.trim();
                  if (title && title !== meta.title) void save(meta.id, { title });
                  else setEditing(null);
                }}
              />
            ) : (
              <span className="outliner-title-text" onDoubleClick={() => setEditing({ id: meta.id, column })}>
                {displayTitle(meta)}
              </span>
            )}
            <button type="button" className="outliner-open" title={translate('Open')} onClick={() => onOpenDocument(meta.id, meta.kind)}>
              <UiIcon name="arrow" size={12} />
            </button>
          </div>
        );
      case 'synopsis':
        return isEditing ? (
          <CellField
            multiline
            initial={meta.synopsis}
            onCancel={() => setEditing(null)}
            onCommit={(text) => (text !== meta.synopsis ? void save(meta.id, { synopsis: text }) : setEditing(null))}
          />
        ) : (
          <div className={'outliner-synopsis' + (meta.synopsis ? '' : ' muted')} onDoubleClick={() => setEditing({ id: meta.id, column })}>
            {meta.synopsis || translate('Double-click to add a synopsis')}
          </div>
        );
      case 'status':
        return (
          <div className="outliner-status">
            {meta.status && <StatusBadge name={meta.status} compact />}
            <StatusSelect value={meta.status} onChange={(status) => void save(meta.id, { status })} />
          </div>
        );
      case 'label':
        return isEditing ? (
          <LabelSelect value={label} onChange={(value) => void save(meta.id, { labels: [value.trim(), ...meta.labels.slice(1)] })} />
        ) : (
          <div onDoubleClick={() => setEditing({ id: meta.id, column })}>{label ? <LabelChip name={label} /> : <span className="muted">—</span>}</div>
        );
      case 'keywords':
        return isEditing ? (
          <CellField initial={keywords} onCancel={() => setEditing(null)} onCommit={(text) => void save(meta.id, { labels: labelsFromKeywords(label, text) })} />
        ) : (
          <div onDoubleClick={() => setEditing({ id: meta.id, column })}>{keywords || <span className="muted">—</span>}</div>
        );
      case 'words': {
        const total = totals.get(meta.id) ?? meta.word_count;
        return (
          <div className="outliner-words" title={total !== meta.word_count ? translate('{n} in this item', { n: formatNumber(meta.word_count) }) : undefined}>
            {formatNumber(total)}
          </div>
        );
      }
      case 'created':
        return <div className="muted">{dateOnly(meta.created_at, dateFormat)}</div>;
      default:
        return <div className="muted">{dateOnly(meta.modified_at, dateFormat)}</div>;
    }
  };

  const sortedHeader = sort ? translate(OUTLINER_COLUMNS.find((c) => c.id === sort.column)!.header).toLowerCase() : '';
  const canDrag = !sort && !editing;
  // Only the blocks of rows in view (and a few around them) are drawn, so a
  // subtree of thousands of items scrolls as smoothly as a short one.
  const table = useRef<HTMLDivElement>(null);
  const head = useRef<HTMLDivElement>(null);
  // Read once it is laid out, not in each render: a read while rendering
  // forces the page to lay out again in the middle of a scroll frame.
  const [headHeight, setHeadHeight] = useState(ROW_ESTIMATE);
  useLayoutEffect(() => {
    const element = head.current;
    if (!element) return;
    setHeadHeight(element.offsetHeight);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setHeadHeight(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const blockCount = Math.ceil(rows.length / BLOCK_ROWS);
  const editedBlock = editing ? Math.floor(rows.findIndex((r) => r.meta.id === editing.id) / BLOCK_ROWS) : -1;
  const blocksInView = useVirtualizer({
    count: blockCount,
    getScrollElement: () => table.current,
    estimateSize: (block) =>
      rows
        .slice(block * BLOCK_ROWS, (block + 1) * BLOCK_ROWS)
        .reduce((height, row) => height + (row.meta.synopsis && columns.includes('synopsis') ? SYNOPSIS_ROW_ESTIMATE : ROW_ESTIMATE), 0),
    overscan: BLOCK_OVERSCAN,
    scrollMargin: headHeight,
    // Blocks are drawn in React's own batch, not inside each scroll event.
    useFlushSync: false,
    // A cell being edited stays drawn while it is scrolled away, so what is
    // typed in it is never lost with its row.
    rangeExtractor: (range) => {
      const shownBlocks = defaultRangeExtractor(range);
      return editedBlock < 0 || shownBlocks.includes(editedBlock) ? shownBlocks : [...shownBlocks, editedBlock].sort((a, b) => a - b);
    },
  });
  // Blocks already drawn are given to React as they were, so a scroll draws
  // only the block that comes into view; anything a row shows renews them all.
  // A block moved by the measuring of one before it keeps its rows as drawn.
  const { blocks: drawn, rows: drawnRows } = useMemo(
    () => ({ blocks: new Map<string, ReactElement>(), rows: new Map<number, ReactElement[]>() }),
    [rows, binder, columns, totals, statuses, editing, selected, hint, dragged, canDrag, dateFormat, onOpenDocument, onRefresh, onError],
  );
  const drawRow = (row: (typeof rows)[number]) => (
    <div
      key={row.meta.id}
      role="row"
      data-row-id={row.meta.id}
      className={'outliner-row' + (selected === row.meta.id ? ' selected' : '') + (hint?.id === row.meta.id ? ` drop-${hint.zone}` : '')}
      style={grid}
      draggable={canDrag && !isRootKind(row.meta.kind)}
      onClick={() => setSelected(row.meta.id)}
      onDragStart={(event) => {
        setDragged(row.meta.id);
        event.dataTransfer.setData(BINDER_DRAG_TYPE, row.meta.id);
        event.dataTransfer.effectAllowed = 'move';
      }}
      onDragEnd={() => {
        setDragged(null);
        setHint(null);
      }}
      onDragOver={(event) => {
        if (!dragged) return;
        const box = event.currentTarget.getBoundingClientRect();
        const zone = dropZone(event.clientY, box.top, box.height, true);
        if (!planDrop(binder, dragged, row.meta.id, zone)) return;
        event.preventDefault();
        if (hint?.id !== row.meta.id || hint.zone !== zone) setHint({ id: row.meta.id, zone });
      }}
      onDragLeave={() => setHint((h) => (h?.id === row.meta.id ? null : h))}
      onDrop={(event) => {
        event.preventDefault();
        const box = event.currentTarget.getBoundingClientRect();
        void drop(row.meta.id, dropZone(event.clientY, box.top, box.height, true));
      }}
    >
      {shown.map((c) => (
        <div key={c.id} role="cell" className={`outliner-cell cell-${c.id}`}>
          {cell(row, c.id)}
        </div>
      ))}
    </div>
  );
  // The blocks to draw follow the scroll in a background render React can
  // pause between frames; the overscan keeps that well ahead of the view.
  const wanted = blocksInView.getVirtualItems().map((item) => item.index).join(',');
  const deferred = useDeferredValue(wanted);
  const drawnItems = deferred
    .split(',')
    .filter(Boolean)
    .map((index) => blocksInView.measurementsCache[Number(index)])
    .filter((item) => item !== undefined);
  return (
    <div className="outliner-view" onMouseDown={() => menuOpen && setMenuOpen(false)}>
      <div className="outliner-bar">
        <button
          type="button"
          title={translate('New document here')}
          onClick={() =>
            void documentApi
              .createDocument(folderId, 'document')
              .then(() => onRefresh())
              .catch((reason) => onError(String(reason)))
          }
        >
          <UiIcon name="plus" size={14} /> {translate('New')}
        </button>
        {sort && (
          <span className="outliner-sort-hint">
            {translate('Sorted by {column} (display only; drag is off).', { column: sortedHeader })}{' '}
            <button type="button" className="link-button" onClick={() => setSort(null)}>
              {translate('Back to binder order')}
            </button>
          </span>
        )}
        <div className="outliner-columns" onMouseDown={(event) => event.stopPropagation()}>
          <button type="button" aria-expanded={menuOpen} onClick={() => setMenuOpen((open) => !open)}>
            {translate('Columns')} <UiIcon name="chevronDown" size={12} />
          </button>
          {menuOpen && (
            <div className="outliner-column-menu" role="menu">
              {OUTLINER_COLUMNS.filter((c) => c.id !== 'title').map((c) => (
                <label key={c.id}>
                  <input
                    type="checkbox"
                    checked={columns.includes(c.id)}
                    onChange={(event) => setColumns(event.target.checked ? [...columns, c.id] : columns.filter((id) => id !== c.id))}
                  />
                  {translate(c.header)}
                </label>
              ))}
              <div className="menubar-sep" />
              <button type="button" onClick={() => setColumns(DEFAULT_COLUMNS)}>
                {translate('Reset columns')}
              </button>
            </div>
          )}
        </div>
      </div>
      <div className="outliner-table" role="table" ref={table}>
        <div className="outliner-head" role="row" style={grid} ref={head}>
          {shown.map((c) => (
            <button key={c.id} type="button" role="columnheader" title={translate('Click to sort')} onClick={() => setSort((s) => cycleSort(s, c.id))}>
              {translate(c.header)}
              {sort?.column === c.id && (sort.descending ? ' ▼' : ' ▲')}
            </button>
          ))}
        </div>
        {rows.length === 0 && <div className="outliner-empty">{translate('Nothing here yet.')}</div>}
        <div className="outliner-rows" style={{ height: blocksInView.getTotalSize() }}>
          {drawnItems.map((item) => {
            const key = `${item.index}:${item.start}`;
            const cached = drawn.get(key);
            if (cached) return cached;
            let blockRows = drawnRows.get(item.index);
            if (!blockRows) drawnRows.set(item.index, (blockRows = rows.slice(item.index * BLOCK_ROWS, (item.index + 1) * BLOCK_ROWS).map(drawRow)));
            const element = (
              <div
                key={item.index}
                role="rowgroup"
                className="outliner-block"
                data-index={item.index}
                ref={blocksInView.measureElement}
                style={{ transform: `translateY(${item.start - headHeight}px)` }}
              >
                {blockRows}
              </div>
            );
            drawn.set(key, element);
            return element;
          })}
        </div>
      </div>
      <div className="outliner-foot">
        {translatePlural(rows.length, '{n} item', '{n} items')} · {translatePlural(totals.get(folderId) ?? 0, '{n} word', '{n} words')}
      </div>
    </div>
  );
}

/** A cell's field: Enter (Ctrl+Enter when multi-line) or leaving commits once; Escape closes it. */
function CellField({ initial, multiline = false, onCommit, onCancel }: { initial: string; multiline?: boolean; onCommit(text: string): void; onCancel(): void }) {
  const [text, setText] = useState(initial);
  const [done, setDone] = useState(false);
  const finish = (commit: boolean) => {
    if (done) return;
    setDone(true);
    if (commit) onCommit(text);
    else onCancel();
  };
  const common = {
    autoFocus: true,
    value: text,
    className: 'outliner-field',
    onClick: (event: React.MouseEvent) => event.stopPropagation(),
    onMouseDown: (event: React.MouseEvent) => event.stopPropagation(),
    onBlur: () => finish(true),
    onKeyDown: (event: React.KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        finish(false);
      } else if (event.key === 'Enter' && (!multiline || event.ctrlKey)) {
        event.preventDefault();
        finish(true);
      }
    },
  };
  return multiline ? (
    <textarea rows={3} {...common} onChange={(event) => setText(event.target.value)} />
  ) : (
    <input type="text" {...common} onChange={(event) => setText(event.target.value)} />
  );
}
