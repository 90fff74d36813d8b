// The story's events by story date and track, with an editor at the side.
import { useEffect, useState } from 'react';
import { organizationApi } from '../api/api';
import { flattenBinder, type BinderRow } from '../binder/binderModel';
import { BinderIcon } from '../binder/icons';
import { translate, translatePlural } from '../i18n/i18n';
import { closeOnEscape } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import { DEFAULT_TRACK, shownEvents, storedTrack, TIMELINE_COLOURS, timelineRows, trackColumns, trackName, type TimelineEvent } from './timelineModel';

function EventEditor({
  event,
  isNew,
  binder,
  characters,
  tracks,
  onSave,
  onDelete,
  onCancel,
}: {
  event: TimelineEvent;
  isNew: boolean;
  binder: BinderRow[];
  characters: BinderRow[];
  tracks: string[];
  onSave: (event: TimelineEvent) => void;
  onDelete: () => void;
  onCancel: () => void;
}) {
  const [draft, setDraft] = useState(event);
  const set = (patch: Partial<TimelineEvent>) => setDraft((d) => ({ ...d, ...patch }));
  const draftRoot = binder.find((r) => r.kind === 'draft_root')?.id ?? null;
  const scenes = draftRoot ? flattenBinder(binder, draftRoot).filter((e) => e.meta.kind === 'document').map((e) => e.meta) : [];
  return (
    <form
      className="timeline-editor"
      onSubmit={(e) => {
        e.preventDefault();
        onSave(draft);
      }}
    >
      <h3>{isNew ? translate('New event') : translate('Event')}</h3>
      <label className="form-field">
        <span className="label">{translate('Title')}</span>
        <input autoFocus value={draft.title} onChange={(e) => set({ title: e.target.value })} />
      </label>
      <div className="goals-row">
        <label className="form-field">
          <span className="label">{translate('Story date')}</span>
          <input value={draft.date} placeholder={translate('2026-05-14 or Day 3')} onChange={(e) => set({ date: e.target.value })} />
        </label>
        <label className="form-field">
          <span className="label">{translate('Time')}</span>
          <input value={draft.time} placeholder="21:30" onChange={(e) => set({ time: e.target.value })} />
        </label>
      </div>
      <label className="form-field">
        <span className="label">{translate('Track')}</span>
        <input list="timeline-tracks" value={draft.track} placeholder={translate(DEFAULT_TRACK)} onChange={(e) => set({ track: e.target.value })} />
        <datalist id="timeline-tracks">
          {tracks
            .filter((t) => t !== translate(DEFAULT_TRACK))
            .map((t) => (
              <option key={t} value={t} />
            ))}
        </datalist>
      </label>
      <div className="form-field">
        <span className="label">{translate('Colour')}</span>
        <div className="timeline-swatches">
          {TIMELINE_COLOURS.map((color) => (
            <button
              key={color}
              type="button"
              className={'timeline-swatch' + (draft.color === color ? ' chosen' : '')}
              aria-label={translate('Colour {color}', { color })}
              style={{ background: color }}
              onClick={() => set({ color })}
            />
          ))}
          <button type="button" className="link" onClick={() => set({ color: '' })}>
            {translate('Default')}
          </button>
        </div>
      </div>
      <label className="form-field">
        <span className="label">{translate('What happens')}</span>
        <textarea rows={4} value={draft.description} onChange={(e) => set({ description: e.target.value })} />
      </label>
      <label className="form-field">
        <span className="label">{translate('Scene')}</span>
        <select value={draft.document ?? ''} onChange={(e) => set({ document: e.target.value || null })}>
          <option value="">{translate('(none)')}</option>
          {scenes.map((row) => (
            <option key={row.id} value={row.id}>
              {row.title}
            </option>
          ))}
        </select>
      </label>
      <div className="form-field">
        <span className="label">{translate('Characters')}</span>
        {characters.length ? (
          characters.map((c) => (
            <label key={c.id} className="find-option">
              <input
                type="checkbox"
                checked={draft.characters.includes(c.id)}
                onChange={(e) => set({ characters: e.target.checked ? [...draft.characters, c.id] : draft.characters.filter((id) => id !== c.id) })}
              />{' '}
              {c.title}
            </label>
          ))
        ) : (
          <span className="hint">{translate('Create character sheets in the binder to pick them here.')}</span>
        )}
      </div>
      <div className="timeline-editor-actions">
        {!isNew && (
          <button type="button" className="danger" onClick={onDelete}>
            {translate('Delete')}
          </button>
        )}
        <span className="spacer" />
        <button type="button" onClick={onCancel}>
          {translate('Cancel')}
        </button>
        <button type="submit" className="primary">
          {translate('Save')}
        </button>
      </div>
    </form>
  );
}

export function TimelineView({
  binder,
  currentId,
  openDocument,
  onClose,
  onError,
}: {
  binder: BinderRow[];
  currentId: string | null;
  openDocument: (id: string) => void;
  onClose: () => void;
  onError: (text: string) => void;
}) {
  const [events, setEvents] = useState<TimelineEvent[] | null>(null);
  const [editing, setEditing] = useState<TimelineEvent | null>(null);
  const [trackFilter, setTrackFilter] = useState('');
  const [characterFilter, setCharacterFilter] = useState('');
  closeOnEscape(() => (editing ? setEditing(null) : onClose()));

  useEffect(() => {
    organizationApi.getTimeline().then(
      (reply) => setEvents(reply as TimelineEvent[]),
      (reason) => onError(String(reason)),
    );
  }, [onError]);

  const byId = new Map(binder.map((r) => [r.id, r]));
  const characters = binder.filter((r) => r.sheet_kind === 'character' && !r.in_trash);
  const list = events ?? [];
  const allTracks = trackColumns(list, '');
  const columns = trackColumns(list, trackFilter);
  const shown = shownEvents(list, trackFilter, characterFilter);
  const rows = timelineRows(shown);
  const isNew = !!editing && !list.some((e) => e.id === editing.id);

  const apply = (command: Promise<unknown>) =>
    command.then(
      (reply) => {
        setEvents(reply as TimelineEvent[]);
        setEditing(null);
      },
      (reason) => onError(String(reason)),
    );

  const newEvent = () => {
    const current = currentId ? byId.get(currentId) : undefined;
    setEditing({
      id: crypto.randomUUID(),
      title: '',
      date: '',
      time: '',
      description: '',
      color: '',
      track: '',
      document: current?.kind === 'document' ? current.id : null,
      characters: [],
    });
  };

  const card = (event: TimelineEvent) => {
    const doc = event.document ? byId.get(event.document) : undefined;
    const edit = () => setEditing({ ...event });
    return (
      <div
        key={event.id}
        className={'timeline-event' + (editing?.id === event.id ? ' editing' : '')}
        tabIndex={0}
        style={{ borderLeftColor: event.color || 'var(--accent)' }}
        onClick={edit}
        onKeyDown={(e) => {
          if (e.key === 'Enter') edit();
        }}
      >
        <div>
          {event.time && <span className="hint">{event.time} </span>}
          <b>{event.title}</b>
        </div>
        {event.description && <div className="timeline-description">{event.description}</div>}
        <div className="timeline-chips">
          {doc && (
            <button
              type="button"
              className="timeline-chip"
              onClick={(e) => {
                e.stopPropagation();
                openDocument(doc.id);
              }}
            >
              <UiIcon name="folderOpen" size={12} /> {translate('Open “{title}”', { title: doc.title })}
            </button>
          )}
          {event.characters
            .map((id) => byId.get(id))
            .filter((c): c is BinderRow => !!c)
            .map((c) => (
              <span key={c.id} className="timeline-chip">
                <BinderIcon id="character:sheet" size={12} /> {c.title}
              </span>
            ))}
        </div>
      </div>
    );
  };

  let grid;
  if (!events) grid = <div className="hint timeline-empty">{translate('Loading…')}</div>;
  else if (!events.length)
    grid = (
      <div className="hint timeline-empty">
        {translate(
          'No events yet. Add the things that happen in your story, give each a story date (“2026-05-14”, “Day 3”, “Year 2, spring”…) and a track for each storyline or point of view.',
        )}
      </div>
    );
  else
    grid = (
      <div className="timeline-grid" style={{ gridTemplateColumns: `130px repeat(${columns.length}, minmax(210px, 1fr))` }}>
        <div className="timeline-head timeline-date">{translate('Date')}</div>
        {columns.map((track) => (
          <div key={track} className="timeline-head">
            {track}
          </div>
        ))}
        {rows.map((row, i) => (
          <div key={i} className="timeline-row" style={{ display: 'contents' }}>
            <div className="timeline-date">{row.date.trim() ? row.date : <i>{translate('No date')}</i>}</div>
            {columns.map((track) => (
              <div key={track} className="timeline-cell">
                {row.events.filter((e) => trackName(e.track) === track).map(card)}
              </div>
            ))}
          </div>
        ))}
      </div>
    );

  return (
    <div
      className="overlay-root"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div className="timeline-view" role="dialog" aria-label={translate('Story timeline')}>
        <div className="timeline-bar">
          <h2>{translate('Timeline')}</h2>
          <button type="button" className="primary" onClick={newEvent}>
            <UiIcon name="plus" size={12} /> {translate('New Event')}
          </button>
          <select aria-label={translate('Track')} value={trackFilter} onChange={(e) => setTrackFilter(e.target.value)}>
            <option value="">{translate('All tracks')}</option>
            {allTracks.map((t) => (
              <option key={t} value={t}>
                {t}
              </option>
            ))}
          </select>
          <select aria-label={translate('Character')} value={characterFilter} onChange={(e) => setCharacterFilter(e.target.value)}>
            <option value="">{translate('All characters')}</option>
            {characters.map((c) => (
              <option key={c.id} value={c.id}>
                {c.title}
              </option>
            ))}
          </select>
          <span className="hint">{translatePlural(shown.length, '{n} event', '{n} events')}</span>
          <span className="spacer" />
          <button type="button" className="subtle" title={translate('Close (Esc)')} aria-label={translate('Close (Esc)')} onClick={onClose}>
            <UiIcon name="cross" size={14} />
          </button>
        </div>
        <div className="timeline-body">
          <div className="timeline-scroll">{grid}</div>
          {editing && (
            <EventEditor
              key={editing.id}
              event={editing}
              isNew={isNew}
              binder={binder}
              characters={characters}
              tracks={allTracks}
              onCancel={() => setEditing(null)}
              onSave={(draft) => void apply(organizationApi.saveTimelineEvent({ ...draft, track: storedTrack(draft.track) }))}
              onDelete={() => {
                if (!window.confirm(translate('Delete the event “{title}”?', { title: editing.title || translate('Untitled event') }))) return;
                void apply(organizationApi.deleteTimelineEvent(editing.id));
              }}
            />
          )}
        </div>
      </div>
    </div>
  );
}
