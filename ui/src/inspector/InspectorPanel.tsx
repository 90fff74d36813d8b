// The right column: the selected item's synopsis, notes, snapshots, links
// and metadata. Edits go out 600 ms after the last one, held per document
// and member, and a load never overwrites a field whose edit is still
// waiting or was made after the load was asked for.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { documentApi } from '../api/api';
import type { DocumentRecord, DocumentSummary } from '../api/types';
import { displayTitle, isContainerKind, type BinderRow } from '../binder/binderModel';
import { LabelSelect, StatusSelect } from '../binder/organization';
import { formatNumber, translate } from '../i18n/i18n';
import { readText, writeFlag } from '../shell/localState';
import { formatDateTime } from '../start/timeFormat';
import { ProgressBar } from '../ui/ProgressBar';
import { UiIcon } from '../ui/UiIcon';
import { KeyedDelayedSave } from '../workspace/delayedSave';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { characterCount, labelsWithKeywords, parseWordTarget, splitLabels } from './inspectorModel';
import { ImagesTab } from './ImagesTab';
import { LinksTab } from './LinksTab';
import { SnapshotsTab } from './SnapshotsTab';

export const INSPECTOR_SAVE_MS = 600;
const NOTES_COLLAPSED_KEY = 'wm.inspector.notesCollapsed';

type Tab = 'synopsis' | 'notes' | 'snapshots' | 'links' | 'metadata';
type Field = 'synopsis' | 'notes' | 'status' | 'label' | 'keywords' | 'word_goal';
type Values = Record<Field, string>;
const FIELDS: Field[] = ['synopsis', 'notes', 'status', 'label', 'keywords', 'word_goal'];
/** The stored member each field is sent as. */
const MEMBER: Record<Field, string> = { synopsis: 'synopsis', notes: 'notes', status: 'status', label: 'labels', keywords: 'labels', word_goal: 'word_goal' };

function valuesOf(doc: DocumentRecord): Values {
  const { label, keywords } = splitLabels(doc.labels ?? []);
  return {
    synopsis: doc.synopsis ?? '',
    notes: doc.notes ?? '',
    status: doc.status ?? '',
    label,
    keywords,
    word_goal: doc.word_goal > 0 ? String(doc.word_goal) : '',
  };
}

export interface InspectorProps {
  documentId: string | null;
  meta: DocumentSummary | null;
  binder: BinderRow[];
  registry: EditorRegistry;
  reloadToken: number;
  snapshotToken: number;
  onError(text: string): void;
  onMetaChanged(): void;
  flushEditors(): Promise<void>;
  onDocumentRestored(): void;
  onOpenDocument(id: string): void;
}

export function InspectorPanel(props: InspectorProps) {
  const { documentId, meta, registry, reloadToken } = props;
  const latest = useRef(props);
  latest.current = props;
  const [tab, setTab] = useState<Tab>('synopsis');
  const [loaded, setLoaded] = useState<{ doc: DocumentRecord; values: Values } | null>(null);
  const [collapsed, setCollapsed] = useState(() => readText(NOTES_COLLAPSED_KEY) === '1');

  // The latest edit of each document's field, with the moment it was made.
  const edits = useRef(new Map<string, { value: string; seq: number }>());
  const seq = useRef(0);

  const saves = useMemo(
    () =>
      new KeyedDelayedSave<Record<string, unknown>>(INSPECTOR_SAVE_MS, async (key, change) => {
        const id = key.slice(0, key.indexOf(':'));
        if (registry.isGone(id)) return;
        try {
          await registry.track(id, documentApi.updateDocument({ id, ...change }));
        } catch (reason) {
          if (registry.isGone(id)) return;
          latest.current.onError(String(reason));
          throw reason;
        }
        latest.current.onMetaChanged();
      }),
    [registry],
  );
  useEffect(() => registry.registerSender({ flush: () => saves.flush(), refusal: () => saves.refusal() }), [registry, saves]);
  useEffect(() => () => void saves.flush(), [saves]);

  // Loads on a new selection, a replaced text and any change of the row (a
  // synopsis edited on a card, say), keeping every field with an edit of its own.
  const rowStamp = meta?.modified_at ?? '';
  useEffect(() => {
    if (!documentId) {
      setLoaded(null);
      return;
    }
    let live = true;
    const askedAt = seq.current;
    const waiting = new Set(FIELDS.filter((f) => saves.pending(`${documentId}:${MEMBER[f]}`)));
    documentApi.getDocument(documentId).then(
      (doc) => {
        if (!live) return;
        const values = valuesOf(doc);
        for (const field of FIELDS) {
          const edit = edits.current.get(`${documentId}:${field}`);
          const own = waiting.has(field) || saves.pending(`${documentId}:${MEMBER[field]}`) || (edit && edit.seq > askedAt);
          if (edit && own) values[field] = edit.value;
        }
        setLoaded({ doc, values });
      },
      (reason) => live && latest.current.onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [documentId, reloadToken, rowStamp, saves]);

  const edit = useCallback(
    (field: Field, value: string) => {
      setLoaded((current) => {
        if (!current) return current;
        const id = current.doc.id;
        const values = { ...current.values, [field]: value };
        seq.current += 1;
        edits.current.set(`${id}:${field}`, { value, seq: seq.current });
        const member = MEMBER[field];
        let sent: unknown = value;
        if (member === 'labels') sent = labelsWithKeywords(values.label, values.keywords);
        else if (member === 'word_goal') sent = parseWordTarget(value);
        saves.schedule(`${id}:${member}`, { [member]: sent });
        return { ...current, values };
      });
    },
    [saves],
  );

  if (!loaded || !meta || loaded.doc.id !== documentId) {
    return (
      <div className="inspector-root">
        <div className="inspector-header">
          <div className="inspector-title">{translate('Inspector')}</div>
        </div>
        <div className="inspector-empty">{translate('Select a document to inspect.')}</div>
      </div>
    );
  }

  const container = isContainerKind(meta.kind);
  const tabs: [Tab, string][] = [
    ['synopsis', translate('Synopsis')],
    ['notes', translate('Notes')],
    ...(container ? [] : ([['snapshots', translate('Snapshots')], ['links', translate('Links')]] as [Tab, string][])),
    ['metadata', translate('Metadata')],
  ];
  const shownTab = container && (tab === 'snapshots' || tab === 'links') ? 'synopsis' : tab;
  const { values, doc } = loaded;
  const goal = parseWordTarget(values.word_goal);
  const toggleNotes = () => {
    const next = !collapsed;
    setCollapsed(next);
    writeFlag(NOTES_COLLAPSED_KEY, next);
  };
  const notesPreview = values.notes.trim().split('\n')[0];

  return (
    <div className="inspector-root">
      <div className="inspector-header">
        <div className="inspector-title">{displayTitle(meta)}</div>
        <div className="inspector-subtitle">{translate('Inspector')}</div>
      </div>
      <div className="inspector-tabs" role="tablist">
        {tabs.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={shownTab === id} className={'inspector-tab' + (shownTab === id ? ' active' : '')} onClick={() => setTab(id)}>
            {label}
          </button>
        ))}
      </div>
      <div className="inspector-body">
        {shownTab === 'synopsis' && (
          <textarea
            className="inspector-synopsis"
            aria-label={translate('Synopsis')}
            placeholder={translate('A brief summary of this document…')}
            value={values.synopsis}
            onChange={(event) => edit('synopsis', event.target.value)}
          />
        )}
        {shownTab === 'notes' && (
          <div className="inspector-notes">
            <button
              type="button"
              className="inspector-notes-toggle"
              aria-expanded={!collapsed}
              title={collapsed ? translate('Show notes') : translate('Hide notes to give the images more room')}
              onClick={toggleNotes}
            >
              <UiIcon name={collapsed ? 'chevronRight' : 'chevronDown'} size={14} />
              {translate('Notes')}
              {collapsed && notesPreview && <em className="inspector-notes-preview">{notesPreview}</em>}
            </button>
            {!collapsed && (
              <textarea
                className="inspector-notes-text"
                aria-label={translate('Notes')}
                placeholder={translate('Project notes, comments, annotations…')}
                value={values.notes}
                onChange={(event) => edit('notes', event.target.value)}
              />
            )}
            <ImagesTab documentId={doc.id} onError={props.onError} expanded={collapsed} />
          </div>
        )}
        {shownTab === 'snapshots' && (
          <SnapshotsTab
            documentId={doc.id}
            title={displayTitle(meta)}
            reloadToken={`${reloadToken}:${props.snapshotToken}`}
            onError={props.onError}
            flushEditors={props.flushEditors}
            onRestored={props.onDocumentRestored}
          />
        )}
        {shownTab === 'links' && (
          <LinksTab
            documentId={doc.id}
            title={meta.title}
            binder={props.binder}
            reloadToken={reloadToken}
            onError={props.onError}
            flushEditors={props.flushEditors}
            onMetaChanged={props.onMetaChanged}
            onOpenDocument={props.onOpenDocument}
          />
        )}
        {shownTab === 'metadata' && (
          <div className="inspector-meta">
            <label className="inspector-field">
              <span>{translate('Status')}</span>
              <StatusSelect value={values.status} onChange={(value) => edit('status', value)} />
            </label>
            <label className="inspector-field">
              <span>{translate('Label')}</span>
              <LabelSelect value={values.label} onChange={(value) => edit('label', value)} />
            </label>
            <label className="inspector-field">
              <span>{translate('Keywords')}</span>
              <input type="text" value={values.keywords} placeholder={translate('comma, separated, keywords')} onChange={(event) => edit('keywords', event.target.value)} />
            </label>
            {!container && (
              <label className="inspector-field">
                <span>{translate('Word target')}</span>
                <input type="number" min={0} step={100} value={values.word_goal} placeholder={translate('No target')} onChange={(event) => edit('word_goal', event.target.value)} />
              </label>
            )}
            {!container && goal > 0 && (
              <div className="inspector-goal">
                <ProgressBar value={meta.word_count} goal={goal} />
                <span>
                  {translate('{n} of {goal} ({pct}%)', {
                    n: formatNumber(meta.word_count),
                    goal: formatNumber(goal),
                    pct: formatNumber(Math.min(100, Math.round((meta.word_count / goal) * 100))),
                  })}
                </span>
              </div>
            )}
            <dl className="inspector-figures">
              <dt>{translate('Words')}</dt>
              <dd>{formatNumber(meta.word_count)}</dd>
              <dt>{translate('Characters')}</dt>
              <dd>{formatNumber(characterCount(doc.content))}</dd>
              <dt>{translate('Created')}</dt>
              <dd>{formatDateTime(meta.created_at)}</dd>
              <dt>{translate('Modified')}</dt>
              <dd>{formatDateTime(meta.modified_at)}</dd>
              <dt>{translate('ID')}</dt>
              <dd title={meta.id}>{meta.id.slice(0, 13)}…</dd>
            </dl>
            {container && <p className="inspector-note">{translate('This is a folder. Status and label apply to the folder itself.')}</p>}
          </div>
        )}
      </div>
    </div>
  );
}
