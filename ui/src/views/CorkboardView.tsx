// A folder's children as index cards: in binder order on a grid, where a
// card's icon drags it to another place in the folder, or lying wherever the
// writer puts them, each place stored on its document.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { documentApi, organizationApi } from '../api/api';
import type { BinderRow } from '../binder/binderModel';
import { BinderIcon, isKnownIcon } from '../binder/icons';
import { StatusBadge, useOrganization } from '../binder/organization';
import { BINDER_DRAG_TYPE } from '../editor/dragTypes';
import { translate, translatePlural } from '../i18n/i18n';
import { readText, writeFlag, writeText } from '../shell/localState';
import { UiIcon } from '../ui/UiIcon';
import { KeyedDelayedSave } from '../workspace/delayedSave';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { BOARD_MARGIN, CARD_SIZE, dropIndex, freeColumns, freePositions, gridSlot, isContainer, loadExcerpts, type Point } from './corkModel';

export const SYNOPSIS_SAVE_MS = 600;
const DRAG_THRESHOLD = 3;
const modeKey = (folder: string) => `wm.cork.mode.${folder}`;
const TINT_KEY = 'wm.cork.tint';

export interface FolderViewProps {
  folderId: string;
  binder: BinderRow[];
  registry: EditorRegistry;
  onOpenDocument(id: string, kind: string): void;
  onRefresh(): Promise<void> | void;
  onError(text: string): void;
}

/** Card synopses held for 600 ms, per card, and flushed with the workspace. */
export function useSynopsisSaves(registry: EditorRegistry, onError: (text: string) => void, onSaved: () => void): KeyedDelayedSave<string> {
  const report = useRef({ onError, onSaved });
  report.current = { onError, onSaved };
  const saves = useMemo(
    () =>
      new KeyedDelayedSave<string>(SYNOPSIS_SAVE_MS, async (id, synopsis) => {
        if (registry.isGone(id)) return;
        try {
          await registry.track(id, documentApi.updateDocument({ id, synopsis }));
        } catch (reason) {
          if (registry.isGone(id)) return;
          report.current.onError(String(reason));
          throw reason;
        }
        // The binder, the inspector and the other pane read the new synopsis.
        report.current.onSaved();
      }),
    [registry],
  );
  useEffect(() => registry.registerSender({ flush: () => saves.flush(), refusal: () => saves.refusal() }), [registry, saves]);
  useEffect(() => () => void saves.flush(), [saves]);
  return saves;
}

export function CorkboardView({ folderId, binder, registry, onOpenDocument, onRefresh, onError }: FolderViewProps) {
  const cards = useMemo(() => binder.filter((row) => row.parent === folderId).sort((a, b) => a.order - b.order), [binder, folderId]);
  const [free, setFree] = useState(() => readText(modeKey(folderId)) === 'free');
  useEffect(() => setFree(readText(modeKey(folderId)) === 'free'), [folderId]);
  const [tint, setTint] = useState(() => readText(TINT_KEY) !== '0');
  const [selected, setSelected] = useState<string | null>(null);
  const saves = useSynopsisSaves(registry, onError, () => void onRefresh());
  const fail = (reason: unknown) => onError(String(reason));

  // Excerpts of the cards that have no synopsis of their own, worked out by
  // the core; a board that is left or changes asks for no more of them.
  const [excerpts, setExcerpts] = useState<Map<string, string>>(new Map());
  const needExcerpt = cards.filter((c) => !isContainer(c.kind) && !c.synopsis).map((c) => c.id);
  const excerptKey = needExcerpt.join(',');
  useEffect(() => {
    let live = true;
    void loadExcerpts(
      needExcerpt,
      organizationApi.getCardExcerpts,
      () => live,
      (batch) => setExcerpts((before) => new Map([...before, ...batch])),
    );
    return () => {
      live = false;
    };
  }, [excerptKey]);

  // Free places: measured columns, stored places, and the one being dragged.
  const board = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(4);
  useLayoutEffect(() => {
    const el = board.current;
    if (!el) return;
    const measure = () => setColumns(freeColumns(el.clientWidth));
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  const [positions, setPositions] = useState(() => freePositions(cards, columns));
  useEffect(() => setPositions(freePositions(cards, columns)), [cards, columns]);

  const drag = useRef<{ id: string; start: Point; from: Point; moved: boolean } | null>(null);
  const startDrag = (event: ReactPointerEvent<HTMLElement>, card: BinderRow) => {
    if (!free || event.button !== 0) return;
    const target = event.target as HTMLElement;
    if (target.closest('textarea, button')) return;
    if (!target.closest('.cork-card-title')) event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    setSelected(card.id);
    drag.current = { id: card.id, start: { x: event.clientX, y: event.clientY }, from: positions.get(card.id) ?? { x: 0, y: 0 }, moved: false };
  };
  const moveDrag = (event: ReactPointerEvent<HTMLElement>) => {
    const d = drag.current;
    if (!d) return;
    const dx = event.clientX - d.start.x;
    const dy = event.clientY - d.start.y;
    if (!d.moved && Math.abs(dx) + Math.abs(dy) < DRAG_THRESHOLD) return;
    if (!d.moved) {
      d.moved = true;
      (document.activeElement as HTMLElement | null)?.blur?.();
      window.getSelection()?.removeAllRanges();
    }
    setPositions((before) => new Map(before).set(d.id, { x: Math.max(0, d.from.x + dx), y: Math.max(0, d.from.y + dy) }));
  };
  const endDrag = () => {
    const d = drag.current;
    drag.current = null;
    if (!d?.moved) return;
    const at = positions.get(d.id);
    if (at) documentApi.updateDocument({ id: d.id, card_pos: { x: Math.round(at.x), y: Math.round(at.y) } }).catch(fail);
  };

  // Grid reordering by the card's icon.
  const [dropAt, setDropAt] = useState<{ id: string; side: 'before' | 'after' } | null>(null);
  const dragged = useRef<string | null>(null);
  const drop = async (target: string, side: 'before' | 'after') => {
    const id = dragged.current;
    dragged.current = null;
    setDropAt(null);
    if (!id) return;
    const index = dropIndex(
      cards.map((c) => c.id),
      id,
      target,
      side,
    );
    if (index === null) return;
    try {
      await documentApi.moveDocument(id, folderId, index);
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

  const newCard = async () => {
    try {
      const made = await documentApi.createDocument(folderId, 'document');
      setSelected(made.id);
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

  const modeTip = free ? translate('Place cards anywhere; the binder order does not change') : translate("Cards in binder order; drag a card's icon to reorder");
  const nextSlot = gridSlot(cards.length, columns);
  const extent = cards.reduce(
    (far, card) => {
      const at = positions.get(card.id) ?? { x: 0, y: 0 };
      return { x: Math.max(far.x, at.x + CARD_SIZE.width), y: Math.max(far.y, at.y + CARD_SIZE.height) };
    },
    { x: nextSlot.x + CARD_SIZE.width, y: nextSlot.y + CARD_SIZE.height },
  );

  return (
    <div className="corkboard-view">
      <div className="cork-bar">
        <div role="tablist" aria-label={translate('Corkboard mode')} className="cork-modes">
          {([false, true] as const).map((isFree) => (
            <button
              key={String(isFree)}
              type="button"
              role="tab"
              aria-selected={free === isFree}
              className={'cork-mode' + (free === isFree ? ' active' : '')}
              title={isFree ? translate('Place cards anywhere; the binder order does not change') : translate("Cards in binder order; drag a card's icon to reorder")}
              onClick={() => {
                writeText(modeKey(folderId), isFree ? 'free' : 'grid');
                setFree(isFree);
              }}
            >
              {isFree ? translate('Freeform') : translate('Grid')}
            </button>
          ))}
        </div>
        <label className="cork-tint">
          <input
            type="checkbox"
            checked={tint}
            onChange={(event) => {
              writeFlag(TINT_KEY, event.target.checked);
              setTint(event.target.checked);
            }}
          />
          {translate('Colour by label')}
        </label>
        {free && (
          <button
            type="button"
            title={translate('Put every card back on the grid')}
            onClick={() =>
              void organizationApi
                .resetCardPositions(folderId)
                .then(() => onRefresh())
                .catch(fail)
            }
          >
            {translate('Tidy Up')}
          </button>
        )}
        <span className="cork-hint">{free ? translate('Drag cards by their header.') : translate('Drag a card by its icon to reorder.')}</span>
      </div>
      <div
        ref={board}
        className={'corkboard' + (free ? ' free' : '')}
        title={modeTip}
        onMouseDown={(event) => {
          if (event.target === event.currentTarget) setSelected(null);
        }}
      >
        {free && <div className="cork-canvas" style={{ width: extent.x + BOARD_MARGIN, height: extent.y + BOARD_MARGIN }} />}
        {cards.map((card) => {
          const at = positions.get(card.id);
          return (
            <CorkCard
              key={card.id}
              card={card}
              excerpt={excerpts.get(card.id) ?? ''}
              tint={tint}
              selected={selected === card.id}
              free={free}
              style={free && at ? { left: at.x, top: at.y, zIndex: selected === card.id ? 2 : 1 } : undefined}
              dropSide={dropAt?.id === card.id ? dropAt.side : null}
              saves={saves}
              onSelect={() => setSelected(card.id)}
              onOpen={() => onOpenDocument(card.id, card.kind)}
              onRefresh={onRefresh}
              onError={onError}
              headEvents={{
                onPointerDown: (event) => startDrag(event, card),
                onPointerMove: moveDrag,
                onPointerUp: endDrag,
                onPointerCancel: endDrag,
              }}
              gridDrag={
                free
                  ? null
                  : {
                      onDragStart: (event) => {
                        dragged.current = card.id;
                        event.dataTransfer.setData(BINDER_DRAG_TYPE, card.id);
                        event.dataTransfer.effectAllowed = 'move';
                      },
                      onDragOver: (event) => {
                        if (!dragged.current || dragged.current === card.id) return;
                        event.preventDefault();
                        const box = event.currentTarget.getBoundingClientRect();
                        const side = event.clientX < box.left + box.width / 2 ? 'before' : 'after';
                        if (dropAt?.id !== card.id || dropAt.side !== side) setDropAt({ id: card.id, side });
                      },
                      onDragLeave: () => setDropAt((d) => (d?.id === card.id ? null : d)),
                      onDrop: (event) => {
                        event.preventDefault();
                        void drop(card.id, dropAt?.id === card.id ? dropAt.side : 'after');
                      },
                      onDragEnd: () => {
                        dragged.current = null;
                        setDropAt(null);
                      },
                    }
              }
            />
          );
        })}
        <button
          type="button"
          className="cork-card cork-new"
          title={translate('New document in this folder')}
          style={free ? { left: nextSlot.x, top: nextSlot.y } : undefined}
          onClick={() => void newCard()}
        >
          <UiIcon name="plus" size={20} />
          {translate('New card')}
        </button>
      </div>
    </div>
  );
}

type DragHandlers = {
  onDragStart(event: React.DragEvent<HTMLElement>): void;
  onDragOver(event: React.DragEvent<HTMLElement>): void;
  onDragLeave(): void;
  onDrop(event: React.DragEvent<HTMLElement>): void;
  onDragEnd(): void;
};

function CorkCard({
  card,
  excerpt,
  tint,
  selected,
  free,
  style,
  dropSide,
  saves,
  onSelect,
  onOpen,
  onRefresh,
  onError,
  headEvents,
  gridDrag,
}: {
  card: BinderRow;
  excerpt: string;
  tint: boolean;
  selected: boolean;
  free: boolean;
  style?: React.CSSProperties;
  dropSide: 'before' | 'after' | null;
  saves: KeyedDelayedSave<string>;
  onSelect(): void;
  onOpen(): void;
  onRefresh(): Promise<void> | void;
  onError(text: string): void;
  headEvents: {
    onPointerDown(event: ReactPointerEvent<HTMLElement>): void;
    onPointerMove(event: ReactPointerEvent<HTMLElement>): void;
    onPointerUp(): void;
    onPointerCancel(): void;
  };
  gridDrag: DragHandlers | null;
}) {
  const { labelColor } = useOrganization();
  const label = card.labels[0] ?? '';
  const colour = label ? labelColor(label) : null;
  const container = isContainer(card.kind);
  const shownTitle = card.card_title || card.title;

  const [title, setTitle] = useState(shownTitle);
  const titleFocused = useRef(false);
  useEffect(() => {
    if (!titleFocused.current) setTitle(shownTitle);
  }, [shownTitle]);
  const commitTitle = async () => {
    const text = title.trim();
    if (text === shownTitle) return;
    const cardTitle = !text || text === card.title ? '' : text;
    if (!cardTitle) setTitle(card.title);
    try {
      await documentApi.updateDocument({ id: card.id, card_title: cardTitle });
      await onRefresh();
    } catch (reason) {
      onError(String(reason));
    }
  };

  const [synopsis, setSynopsis] = useState(card.synopsis);
  const bodyFocused = useRef(false);
  useEffect(() => {
    if (!bodyFocused.current && !saves.pending(card.id)) setSynopsis(card.synopsis);
  }, [card.synopsis, saves, card.id]);
  const showsExcerpt = !container && !synopsis && !!excerpt;

  const icon = isKnownIcon(card.icon) ? <BinderIcon id={card.icon} size={16} /> : <UiIcon name={container ? 'folder' : 'document'} size={16} />;
  const cardStyle: React.CSSProperties = { ...style };
  if (colour) {
    cardStyle.borderTop = `3px solid ${colour}`;
    if (tint) {
      cardStyle.background = `color-mix(in srgb, ${colour} 7%, var(--bg-paper))`;
      (cardStyle as Record<string, string>)['--cork-rule'] = `color-mix(in srgb, ${colour} 55%, var(--border-light))`;
    }
  }
  return (
    <div
      className={'cork-card' + (selected ? ' selected' : '') + (dropSide ? ` drop-${dropSide}` : '')}
      data-card-id={card.id}
      style={cardStyle}
      onMouseDown={onSelect}
      onDragOver={gridDrag?.onDragOver}
      onDragLeave={gridDrag?.onDragLeave}
      onDrop={gridDrag?.onDrop}
    >
      <div
        className="cork-card-head"
        title={label ? translate('Label: {name} · double-click to open', { name: label }) : translate('Double-click to open')}
        onDoubleClick={(event) => {
          if (!(event.target as HTMLElement).closest('.cork-card-title')) onOpen();
        }}
        {...(free ? headEvents : {})}
      >
        <span
          className="cork-card-icon"
          draggable={!!gridDrag}
          onDragStart={gridDrag?.onDragStart}
          onDragEnd={gridDrag?.onDragEnd}
        >
          {icon}
        </span>
        <input
          className="cork-card-title"
          aria-label={translate('Card title')}
          spellCheck={false}
          value={title}
          onFocus={() => (titleFocused.current = true)}
          onChange={(event) => setTitle(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') event.currentTarget.blur();
            if (event.key === 'Escape') {
              event.stopPropagation();
              setTitle(shownTitle);
              titleFocused.current = false;
              requestAnimationFrame(() => (document.activeElement as HTMLElement | null)?.blur?.());
            }
          }}
          onBlur={() => {
            titleFocused.current = false;
            void commitTitle();
          }}
        />
        <button type="button" className="cork-card-open" title={container ? translate('Open folder') : translate('Open document')} onClick={onOpen}>
          <UiIcon name="arrow" size={14} />
        </button>
      </div>
      <textarea
        className={'cork-card-body' + (showsExcerpt ? ' excerpt' : '')}
        aria-label={translate('Synopsis')}
        placeholder={container ? translate('Folder synopsis…') : translate('Write a synopsis…')}
        value={showsExcerpt ? excerpt : synopsis}
        onFocus={() => (bodyFocused.current = true)}
        onChange={(event) => {
          setSynopsis(event.target.value);
          saves.schedule(card.id, event.target.value);
        }}
        onBlur={() => {
          bodyFocused.current = false;
          void saves.flushKey(card.id);
        }}
      />
      <div className="cork-card-foot">
        {card.status && <StatusBadge name={card.status} compact />}
        {!container && card.word_count > 0 && <span className="cork-card-words">{translatePlural(card.word_count, '{n} word', '{n} words')}</span>}
      </div>
    </div>
  );
}
