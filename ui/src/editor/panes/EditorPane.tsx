// One editor pane: the item chosen for it, loaded from the core and shown
// as text or as scrivenings, with its title row and actions.
//
// The editor is shown only for the item and reload token it was loaded for:
// when either changes, it goes at once (pushing what was typed) and the
// load waits for that push, so an older text can never come back over it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { documentApi } from '../../api/api';
import type { DocumentRecord } from '../../api/types';
import { isContainerKind, rowById, subtreeIds, type BinderRow } from '../../binder/binderModel';
import { formatNumber, translate, translatePlural } from '../../i18n/i18n';
import { Spinner } from '../../ui/Dialog';
import { ProgressBar } from '../../ui/ProgressBar';
import { UiIcon } from '../../ui/UiIcon';
import { useDismiss } from '../../ui/useDismiss';
import { SheetHost } from '../../sheets/SheetHost';
import { useDelayedSave } from '../../workspace/delayedSave';
import { useEditable } from '../../workspace/editorRegistry';
import type { Comment } from '../comments/comment';
import type { EditorApi } from '../editorApi';
import type { RichDoc } from '../richDoc';
import { RichTextEditor } from '../RichTextEditor';
import type { PaneCallbacks } from './paneCallbacks';
import { CorkboardView } from '../../views/CorkboardView';
import { OutlinerView } from '../../views/OutlinerView';
import { ScriveningsView } from './ScriveningsView';
import { rememberViewMode, viewLabel, viewModeOf, viewModesFor, type ViewMode } from './viewModes';

export const COMMENT_SAVE_MS = 500;

const VIEW_ICONS = { text: 'document', scrivenings: 'list', corkboard: 'cards', outliner: 'checklist' } as const;

interface Loaded {
  id: string;
  token: number;
  count: number;
  /** The registry's generation when the load began: a later one makes it stale. */
  generation: number;
  doc: DocumentRecord;
}

function WordInfo({ words, goal }: { words: number; goal: number }) {
  if (goal > 0) {
    return (
      <span className="pane-words" title={translate('{n} of {goal} words', { n: formatNumber(words), goal: formatNumber(goal) })}>
        <ProgressBar value={words} goal={goal} size="sm" />
        {formatNumber(words)} / {formatNumber(goal)}
      </span>
    );
  }
  if (words <= 0) return null;
  return <span className="pane-words">{translatePlural(words, '{n} word', '{n} words')}</span>;
}

function PaneActions({
  row,
  onRename,
  run,
}: {
  row: BinderRow | undefined;
  onRename: () => void;
  run: (action: 'duplicate' | 'trash' | 'restore' | 'purge') => void;
}) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useDismiss(open, box, () => setOpen(false));
  const choose = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  const trashed = !!row?.in_trash;
  return (
    <div className="pane-actions" ref={box}>
      <button
        type="button"
        className="pane-actions-button"
        title={translate('Document actions')}
        aria-label={translate('Document actions')}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        ⋯
      </button>
      {open && (
        <div className="pane-actions-menu" role="menu">
          <button type="button" role="menuitem" onClick={choose(onRename)}>
            {translate('Rename')}
          </button>
          <button type="button" role="menuitem" onClick={choose(() => run('duplicate'))}>
            {translate('Duplicate')}
          </button>
          {!trashed && (
            <button type="button" role="menuitem" onClick={choose(() => run('trash'))}>
              {translate('Move to Trash')}
            </button>
          )}
          {trashed && (
            <button type="button" role="menuitem" onClick={choose(() => run('restore'))}>
              {translate('Restore')}
            </button>
          )}
          <button type="button" role="menuitem" onClick={choose(() => run('purge'))}>
            {translate('Delete Permanently')}
          </button>
        </div>
      )}
    </div>
  );
}

function TitleField({ initial, onDone }: { initial: string; onDone: (title: string | null) => void }) {
  const [text, setText] = useState(initial);
  const done = useRef(false);
  const finish = (value: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(value);
  };
  return (
    <input
      className="pane-title-input"
      autoFocus
      value={text}
      aria-label={translate('Title')}
      onChange={(event) => setText(event.target.value)}
      onBlur={() => finish(text)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') finish(text);
        else if (event.key === 'Escape') finish(null);
      }}
    />
  );
}

const NO_IDS: string[] = [];

export function EditorPane({
  documentId,
  paneKey,
  binder,
  editable = true,
  lockedIds = NO_IDS,
  reloadToken,
  active = false,
  onClose,
  onDisplayedIds,
  onOpenDocument,
  callbacks,
}: {
  documentId: string | null;
  paneKey: string;
  binder: BinderRow[];
  editable?: boolean;
  lockedIds?: string[];
  reloadToken: number;
  /** The active one of two panes: its title row is marked. */
  active?: boolean;
  /** Shown while split: closes this pane. */
  onClose?: () => void;
  /** The ids this pane shows as editable text (none when it is not editable). */
  onDisplayedIds?: (paneKey: string, ids: string[]) => void;
  onOpenDocument: (paneKey: string, id: string, kind: string) => void;
  callbacks: PaneCallbacks;
}) {
  const { registry, onError } = callbacks;
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  // A text that was read-only here because the other pane edits it is
  // loaded again when it becomes editable here, so old text is never pushed.
  const [unlocks, setUnlocks] = useState(0);
  const wasLocked = useRef(false);
  const lockedHere = !!documentId && lockedIds.includes(documentId);
  useEffect(() => {
    if (wasLocked.current && !lockedHere) setUnlocks((n) => n + 1);
    wasLocked.current = lockedHere;
  }, [lockedHere]);
  const [renaming, setRenaming] = useState(false);
  const loads = useRef(0);
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const row = rowById(binder, documentId);
  const container = isContainerKind(row?.kind ?? loaded?.doc.kind);
  const hasChildren = !!documentId && binder.some((r) => r.parent === documentId);
  const [mode, setMode] = useState<ViewMode>(() => viewModeOf(paneKey, container));
  useEffect(() => setMode(viewModeOf(paneKey, container)), [paneKey, container]);
  const view: ViewMode = !container && !hasChildren ? 'text' : mode;

  const loadKey = reloadToken * 1000 + unlocks;
  const current = loaded && loaded.id === documentId && loaded.token === loadKey ? loaded : null;
  // Read-only while a reload or merge is under way, and for good once the
  // core replaced the project it was loaded from.
  const fresh = useEditable(registry, current?.generation ?? null);
  const canEdit = editable && fresh;

  useEffect(() => {
    setRenaming(false);
    if (!documentId) return;
    let live = true;
    const generation = registry.generation;
    (async () => {
      await registry.pushedAndSettled(documentId);
      if (!live) return;
      try {
        const doc = await documentApi.getDocument(documentId);
        if (!live) return;
        const unsent = latest.current.unsentText(documentId);
        loads.current += 1;
        setLoaded({
          id: documentId,
          token: loadKey,
          count: loads.current,
          generation,
          doc: unsent ? { ...doc, content: unsent.content, word_count: unsent.words } : doc,
        });
      } catch (reason) {
        if (live) latest.current.onError(String(reason));
      }
    })();
    return () => {
      live = false;
    };
  }, [documentId, loadKey, registry]);

  const comments = useDelayedSave<{ id: string; comments: Comment[] }>(
    registry,
    COMMENT_SAVE_MS,
    ({ id, comments: list }) =>
      registry.isGone(id)
        ? Promise.resolve()
        : registry.track(id, documentApi.updateDocument({ id, comments: list })).catch((reason) => {
            if (registry.isGone(id)) return;
            latest.current.onError(String(reason));
            throw reason;
          }),
    `${documentId}:${loadKey}`,
  );

  const onContentChanged = useCallback(
    (content: RichDoc, words: number) => {
      if (!current || current.generation !== registry.generation) return Promise.resolve();
      const id = current.id;
      setLoaded((l) => (l && l.id === id ? { ...l, doc: { ...l.doc, content, word_count: words } } : l));
      return latest.current.onContentChanged(id, content, words);
    },
    [current, registry],
  );

  const shownId = current?.id ?? null;
  const onWordsCounted = useCallback(
    (words: number) => {
      if (!shownId) return;
      setLoaded((l) => (l && l.id === shownId && l.doc.word_count !== words ? { ...l, doc: { ...l.doc, word_count: words } } : l));
      latest.current.onWordsCounted(shownId, words);
    },
    [shownId],
  );
  const registerApi = useCallback(
    (api: EditorApi | null) => {
      latest.current.registerEditorApi(paneKey, api);
      if (api && shownId && registry.takeFocusRequest(shownId)) {
        api.focus();
        api.typeText(registry.takeTypedAhead());
      }
    },
    [paneKey, registry, shownId],
  );

  // The text view shows its document as editable text (when the pane is
  // editable at all); scrivenings report their sections themselves.
  const displayedRef = useRef(onDisplayedIds);
  displayedRef.current = onDisplayedIds;
  const textShown = !!documentId && view === 'text';
  useEffect(() => {
    if (!textShown) return;
    displayedRef.current?.(paneKey, editable && documentId ? [documentId] : NO_IDS);
  }, [textShown, documentId, editable, paneKey]);
  useEffect(() => {
    if (!documentId) displayedRef.current?.(paneKey, NO_IDS);
  }, [documentId, paneKey]);
  useEffect(() => () => displayedRef.current?.(paneKey, NO_IDS), [paneKey]);

  const commitTitle = async (title: string | null) => {
    setRenaming(false);
    const trimmed = title?.trim();
    if (!current || !trimmed || trimmed === (row?.title ?? current.doc.title)) return;
    try {
      const doc = await documentApi.updateDocument({ id: current.id, title: trimmed });
      setLoaded((l) => (l && l.id === doc.id ? { ...l, doc: { ...l.doc, title: doc.title } } : l));
      latest.current.onTitleChanged(doc.id, doc.title);
    } catch (reason) {
      onError(String(reason));
    }
  };

  const runAction = async (action: 'duplicate' | 'trash' | 'restore' | 'purge') => {
    if (!documentId) return;
    try {
      if (action === 'duplicate') {
        await registry.flushAll();
        await documentApi.duplicateDocument(documentId);
      } else if (action === 'trash') {
        await documentApi.moveToTrash(documentId);
      } else if (action === 'restore') {
        await documentApi.restoreFromTrash(documentId);
      } else {
        if (!window.confirm(translate('Delete permanently? This cannot be undone.'))) return;
        await registry.purge(subtreeIds(binder, documentId), () => documentApi.purgeDocument(documentId));
      }
      await latest.current.onRefresh();
    } catch (reason) {
      onError(String(reason));
    }
  };

  const closeButton = onClose && (
    <button type="button" className="pane-close" title={translate('Close pane')} aria-label={translate('Close pane')} onClick={onClose}>
      <UiIcon name="cross" size={14} />
    </button>
  );
  const focusProps = {
    onFocusCapture: () => latest.current.onPaneFocused(paneKey),
    onMouseDownCapture: () => latest.current.onPaneFocused(paneKey),
  };

  if (!documentId) {
    return (
      <div className={'editor-pane empty' + (active ? ' active' : '')} {...focusProps}>
        {closeButton && <div className="pane-title-row">{closeButton}</div>}
        <p className="pane-empty">{translate('Select a document to begin writing.')}</p>
      </div>
    );
  }

  const title = row?.title ?? current?.doc.title ?? '';
  const showSwitch = container || hasChildren;
  return (
    <div className={'editor-pane' + (active ? ' active' : '')} {...focusProps}>
      <div className="pane-title-row">
        {renaming ? (
          <TitleField initial={title} onDone={(t) => void commitTitle(t)} />
        ) : (
          <h2 className="pane-title" title={title} onDoubleClick={() => setRenaming(true)}>
            {title}
          </h2>
        )}
        {current && <WordInfo words={current.doc.word_count} goal={current.doc.word_goal} />}
        {showSwitch && (
          <div className="view-switch" role="tablist">
            {viewModesFor(container).map((m) => (
              <button
                type="button"
                key={m}
                role="tab"
                aria-selected={view === m}
                className={'view-switch-btn' + (view === m ? ' active' : '')}
                onClick={() => {
                  rememberViewMode(paneKey, container, m);
                  setMode(m);
                }}
              >
                <UiIcon name={VIEW_ICONS[m]} size={14} />
                <span className="view-switch-label">{viewLabel(m)}</span>
              </button>
            ))}
          </div>
        )}
        <PaneActions row={row} onRename={() => setRenaming(true)} run={(a) => void runAction(a)} />
        {closeButton}
      </div>
      <div className="pane-body">
        {!current ? (
          <div className="pane-loading">
            <Spinner /> {translate('Loading…')}
          </div>
        ) : view === 'text' ? (
          <div className="pane-scroll">
            <SheetHost
              documentId={current.id}
              loadKey={`${current.id}:${current.count}`}
              stored={current.doc.sheet}
              binder={binder}
              editable={canEdit && !lockedHere}
              registry={registry}
              onError={onError}
              onRefresh={() => void latest.current.onRefresh()}
              onOpenDocument={(id) => onOpenDocument(paneKey, id, rowById(binder, id)?.kind ?? 'research')}
            />
            <RichTextEditor
              key={`${current.id}:${current.count}`}
              initialContent={current.doc.content}
              editable={canEdit && !lockedHere}
              documentId={current.id}
              paneId={paneKey}
              onContentChanged={onContentChanged}
              onWordsCounted={onWordsCounted}
              registerApi={registerApi}
              registerFormatState={(state) => latest.current.onFormatChange?.(paneKey, state)}
              onFocused={(key) => latest.current.onPaneFocused(key)}
              comments={current.doc.comments ?? []}
              onCommentsChange={(list) => {
                setLoaded((l) => (l && l.id === current.id ? { ...l, doc: { ...l.doc, comments: list } } : l));
                comments.schedule({ id: current.id, comments: list });
              }}
              onError={onError}
            />
          </div>
        ) : view === 'corkboard' ? (
          <fieldset className="hold-fields" disabled={!fresh}>
          <CorkboardView
            folderId={current.id}
            binder={binder}
            registry={registry}
            onOpenDocument={(id, kind) => onOpenDocument(paneKey, id, kind)}
            onRefresh={callbacks.onRefresh}
            onError={onError}
          />
          </fieldset>
        ) : view === 'outliner' ? (
          <fieldset className="hold-fields" disabled={!fresh}>
          <OutlinerView
            folderId={current.id}
            binder={binder}
            onOpenDocument={(id, kind) => onOpenDocument(paneKey, id, kind)}
            onRefresh={callbacks.onRefresh}
            onError={onError}
          />
          </fieldset>
        ) : (
          <ScriveningsView
            key={`${current.id}:${current.count}`}
            rootId={current.id}
            includeRoot={!container}
            binder={binder}
            paneKey={paneKey}
            lockedIds={editable ? lockedIds : binder.map((r) => r.id)}
            held={!fresh}
            onDisplayedIds={(ids) => displayedRef.current?.(paneKey, editable ? ids : NO_IDS)}
            onOpenDocument={(id, kind) => onOpenDocument(paneKey, id, kind)}
            callbacks={callbacks}
          />
        )}
      </div>
    </div>
  );
}
