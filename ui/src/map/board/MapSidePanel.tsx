// The panel at the left of the map: the characters, the notes and the
// chapters, with a find field. Rows go to their thing on the board; a
// character or a document dragged onto the board is placed where it drops.
import { forwardRef, useDeferredValue, useImperativeHandle, useMemo, useRef, useState, type ReactNode } from 'react';
import type { DocumentSummary } from '../../api/types';
import { BinderIcon } from '../../binder/icons';
import { flattenBinder } from '../../binder/binderModel';
import { CharacterAvatar } from '../../characters/CharactersPanel';
import type { CharacterRow } from '../../characters/characters';
import { safeHex } from '../../editor/safeValues';
import { currentLanguage, translate, translatePlural } from '../../i18n/i18n';
import { UiIcon } from '../../ui/UiIcon';
import type { MapData, MapItem } from '../model/types';
import { NOTE_CHIP_COLOUR, roleOf } from '../model/vocabulary';
import { useRowDrag } from './rowDrag';

export interface SidePanelHandle {
  focusFind(): void;
  focusAdd(): void;
}

type Tab = 'characters' | 'notes' | 'documents';

const NO_CHARACTERS: CharacterRow[] = [];

/** Folded for finding: decomposed, without combining marks, lower-cased. */
export const fold = (text: string) => text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();

/** The text of an item as the notes list shows it, or null for items without one. */
export function noteText(item: MapItem): string | null {
  switch (item.kind) {
    case 'note':
    case 'text':
    case 'shape':
      return item.text.trim() || null;
    case 'quote':
      return [item.text.trim(), item.author.trim()].filter(Boolean).join(' — ') || null;
    case 'tasks':
      return [item.title, ...item.tasks.map((t) => t.text)].map((t) => t.trim()).filter(Boolean).join(' · ') || null;
    case 'palette':
      return item.title.trim() || null;
    default:
      return null;
  }
}

interface Props {
  open: boolean;
  tab: Tab;
  onPanel: (patch: { open?: boolean; tab?: Tab }) => void;
  characters: CharacterRow[];
  data: MapData | null;
  binder: DocumentSummary[];
  locked: boolean;
  onHover: (id: string | null) => void;
  onGoTo: (id: string) => void;
  onShow: (id: string) => void;
  onToggleHidden: (id: string, hidden: boolean) => void;
  onAddCharacter: (name: string) => Promise<boolean>;
  onAddDocument: (id: string, point: { x: number; y: number } | null) => void;
  onPlaceCharacter: (id: string, point: { x: number; y: number }) => void;
  overBoard: (x: number, y: number) => boolean;
}

export const MapSidePanel = forwardRef<SidePanelHandle, Props>(function MapSidePanel(props, ref) {
  const { open, tab, onPanel, binder, locked } = props;
  // The rows follow the cast and the map in a render of their own, which gives way to the board's frames:
  // a map of hundreds of characters opens without waiting for their rows.
  const characters = useDeferredValue(props.characters, NO_CHARACTERS);
  const data = useDeferredValue(props.data, null);
  // Until they have caught up, no list says it is empty.
  const pending = characters !== props.characters || data !== props.data;
  const [find, setFind] = useState('');
  const [typed, setTyped] = useState('');
  const findField = useRef<HTMLInputElement>(null);
  const addField = useRef<HTMLInputElement>(null);
  const first = useRef<(() => void) | null>(null);
  const drag = useRowDrag(props.overBoard);
  useImperativeHandle(ref, () => ({
    focusFind: () =>
      setTimeout(() => {
        findField.current?.focus();
        findField.current?.select();
      }),
    focusAdd: () => setTimeout(() => addField.current?.focus()),
  }));
  const query = fold(find.trim());
  const matches = (...texts: string[]) => !query || fold(texts.join(' ')).includes(query);
  // The rows are built again only when what they show changes, not on every drawing of the board around
  // them; their handlers are read through `on` when used.
  const on = useRef(props);
  on.current = props;
  const built = useMemo(() => {
    let firstRow: (() => void) | null = null;
    const rows: ReactNode[] = [];
    if (tab === 'characters') {
      const counts = new Map<string, number>();
      for (const r of data?.relationships ?? []) {
        counts.set(r.from, (counts.get(r.from) ?? 0) + 1);
        counts.set(r.to, (counts.get(r.to) ?? 0) + 1);
      }
      const sorted = characters
        .filter((c) => matches(c.name, ...(c.aliases ?? [])))
        .sort((a, b) => (counts.get(b.id) ?? 0) - (counts.get(a.id) ?? 0) || a.name.localeCompare(b.name, currentLanguage()));
      for (const c of sorted) {
        const hidden = !!data?.map.characters[c.id]?.hidden;
        const role = roleOf(c.role);
        const n = counts.get(c.id) ?? 0;
        const activate = () => {
          on.current.onShow(c.id);
          on.current.onGoTo(c.id);
        };
        firstRow ??= activate;
        rows.push(
          <div key={c.id} className={'rm-row' + (hidden ? ' faded' : '')} onMouseEnter={() => on.current.onHover(c.id)} onMouseLeave={() => on.current.onHover(null)}>
            <button
              type="button"
              className="rm-row-main"
              {...drag(c.name, locked ? null : (point) => on.current.onPlaceCharacter(c.id, point), activate)}
            >
              <CharacterAvatar character={c} size={30} />
              <span className="rm-row-text">
                <span className="rm-row-name">{c.name}</span>
                <span className="rm-row-sub">
                  {role && (
                    <>
                      <span className="rm-dot" style={{ background: role.color }} />
                      {translate(role.name)} ·{' '}
                    </>
                  )}
                  {translatePlural(n, '{n} relationship', '{n} relationships')}
                </span>
              </span>
            </button>
            {!locked && (
              <button
                type="button"
                className="rm-icon-button"
                title={hidden ? translate('Show on the map') : translate('Hide from the map')}
                aria-label={hidden ? translate('Show on the map') : translate('Hide from the map')}
                onClick={() => on.current.onToggleHidden(c.id, !hidden)}
              >
                <UiIcon name={hidden ? 'eyeOff' : 'eye'} size={14} />
              </button>
            )}
          </div>,
        );
      }
      if (!rows.length && !pending) rows.push(<div key="empty" className="rm-empty-list">{query ? translate('Nothing found.') : translate('There are no characters yet. Add the first one below.')}</div>);
    } else if (tab === 'notes') {
      const items = [...(data?.map.items ?? [])].reverse();
      for (const item of items) {
        const text = noteText(item);
        if (!text || !matches(text)) continue;
        const colour = 'color' in item ? safeHex(item.color) : null;
        const activate = () => on.current.onGoTo(item.id);
        firstRow ??= activate;
        rows.push(
          <button key={item.id} type="button" className="rm-row rm-note-row" onClick={activate} onMouseEnter={() => on.current.onHover(item.id)} onMouseLeave={() => on.current.onHover(null)}>
            <span className="rm-chip" style={{ background: colour ?? (item.kind === 'note' ? NOTE_CHIP_COLOUR : 'transparent') }} />
            <span className="rm-note-text">{text}</span>
          </button>,
        );
      }
      if (!rows.length && !pending) rows.push(<div key="empty" className="rm-empty-list">{query ? translate('Nothing found.') : translate('The notes, quotes and lists you add to the map are listed here.')}</div>);
    } else {
      const onMap = new Map((data?.map.items ?? []).filter((i) => i.kind === 'document').map((i) => [(i as { document: string }).document, i.id]));
      const roots = binder.filter((r) => r.kind === 'draft_root' || r.kind === 'research_root');
      const entries = roots.flatMap((root) => flattenBinder(binder, root.id));
      for (const { meta: row, depth } of entries) {
        if (row.in_trash || row.sheet_kind) continue;
        if (!matches(row.title, row.synopsis ?? '')) continue;
        const itemId = onMap.get(row.id);
        if (locked && !itemId) {
          rows.push(
            <div key={row.id} className="rm-row rm-doc-row disabled" style={{ paddingLeft: query ? undefined : 8 + 13 * depth }}>
              <BinderIcon id={row.icon || (row.kind === 'folder' ? 'folder' : 'document')} size={14} />
              <span className="rm-row-name">{row.title}</span>
            </div>,
          );
          continue;
        }
        const activate = itemId ? () => on.current.onGoTo(itemId) : () => on.current.onAddDocument(row.id, null);
        firstRow ??= activate;
        rows.push(
          <button
            key={row.id}
            type="button"
            className="rm-row rm-doc-row"
            title={itemId ? translate('It is on the map') : translate('Add to the map')}
            style={{ paddingLeft: query ? undefined : 8 + 13 * depth }}
            {...drag(row.title, itemId || locked ? null : (point) => on.current.onAddDocument(row.id, point), activate)}
          >
            <BinderIcon id={row.icon || (row.kind === 'folder' ? 'folder' : 'document')} size={14} />
            <span className="rm-row-name">{row.title}</span>
            {itemId && <span className="rm-on-map" />}
          </button>,
        );
      }
      if (!rows.length && !pending) rows.push(<div key="empty" className="rm-empty-list">{translate('Nothing found.')}</div>);
    }
    return { rows, firstRow };
  }, [tab, query, characters, data, binder, locked, drag, pending]);
  const rows = built.rows;
  first.current = built.firstRow;

  const tabs: [Tab, string][] = [
    ['characters', translate('Characters')],
    ['notes', translate('Notes')],
    ['documents', translate('Chapters')],
  ];
  return (
    <div className={'rm-side rm-float' + (open ? '' : ' closed')} aria-label={translate('Characters and notes')}>
      <button type="button" className="rm-side-toggle" title={open ? translate('Hide the panel') : translate('Show the panel')} aria-label={open ? translate('Hide the panel') : translate('Show the panel')} onClick={() => onPanel({ open: !open })}>
        <UiIcon name="chevronRight" size={14} className={open ? 'rm-flip' : ''} />
      </button>
      <div className="rm-side-body" hidden={!open}>
        <div className="rm-tabs" role="tablist">
          {tabs.map(([id, name]) => (
            <button key={id} type="button" role="tab" aria-selected={tab === id} className={tab === id ? 'active' : ''} onClick={() => onPanel({ tab: id })}>
              {name}
            </button>
          ))}
        </div>
        <input
          ref={findField}
          className="rm-find"
          placeholder={translate('Find…')}
          aria-label={translate('Find…')}
          value={find}
          onChange={(e) => setFind(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') first.current?.();
          }}
        />
        <div className="rm-rows">{rows}</div>
        {tab === 'characters' && !locked && (
          <form
            className="rm-add"
            onSubmit={(e) => {
              e.preventDefault();
              if (!typed.trim()) return;
              void props.onAddCharacter(typed).then((done) => done && setTyped(''));
            }}
          >
            <input ref={addField} placeholder={translate('Add a character…')} aria-label={translate('Add a character…')} value={typed} onChange={(e) => setTyped(e.target.value)} />
            <button type="submit" className="rm-button" disabled={!typed.trim()}>
              {translate('Add')}
            </button>
          </form>
        )}
      </div>
    </div>
  );
});
