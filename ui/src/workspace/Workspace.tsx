// The screen of an open project: menu bar, toolbar, sync banner, binder,
// editor area and status bar, with the dialogs on top.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { OpenedProject } from '../api/types';
import { BinderPanel } from '../binder/BinderPanel';
import { CharacterProvider } from '../characters/CharacterProvider';
import { CompositionMode } from '../composition/CompositionMode';
import { PomodoroNotice } from '../composition/PomodoroViews';
import { rowById } from '../binder/binderModel';
import { LabelsStatusDialog } from '../binder/LabelsStatusDialog';
import { OrganizationProvider } from '../binder/organization';
import { clearPictureCache } from '../editor/pictures/pictureCache';
import { EditorArea } from '../editor/panes/EditorArea';
import type { PaneCallbacks } from '../editor/panes/paneCallbacks';
import { SceneBreakDesignContext } from '../editor/sceneBreakDesign';
import { translate } from '../i18n/i18n';
import { InspectorPanel } from '../inspector/InspectorPanel';
import { withOrnamentMenus } from '../ornaments/ornamentMenus';
import { SceneBreakPopoverHost } from '../ornaments/SceneBreakPopover';
import { setCloseFlush } from '../shell/closeFlush';
import { usePreferences } from '../shell/PreferencesProvider';
import { useActionDispatcher } from './actions/dispatcher';
import { disabledActions, editorAvailable } from './actions/disabledSet';
import { useKeyboardShortcuts } from './actions/keyboardShortcuts';
import { MenuBar, type MenuBarHandle } from './actions/MenuBar';
import { buildMenuTree } from './actions/menuTree';
import { Toolbar } from './actions/Toolbar';
import { EditorRegistry, useEditable } from './editorRegistry';
import { useGoals } from './goals';
import { BINDER_DEFAULT, INSPECTOR_DEFAULT, usePanelLayout } from './panelLayout';
import { useProjectState } from './projectState';
import { useWritingAids } from './writingAids';
import { BackupsDialog } from './saving/BackupsDialog';
import { ConflictCopiesDialog } from './saving/ConflictCopiesDialog';
import { ConflictMergeDialog } from './saving/ConflictMergeDialog';
import { useSaveController } from './saving/saveController';
import { SyncBanner } from './saving/SyncBanner';
import { useSyncController } from './saving/syncController';
import { StatusBar } from './StatusBar';
import { ProjectSearchPopup, useProjectSearch } from './ProjectSearch';
import { ToolDialogs, type ToolDialog } from './ToolDialogs';
import { RelationshipMapView } from '../map/board/RelationshipMapView';
import { holdSelection } from '../map/board/heldSelection';

export function Workspace({ onBackToStart }: { opened?: OpenedProject | null; onBackToStart: (reason?: 'import') => void }) {
  const { prefs, save: savePrefs } = usePreferences();
  const registry = useMemo(() => new EditorRegistry(), []);
  const { goals, setGoals, refreshGoals, scheduleGoals } = useGoals();
  const state = useProjectState(registry, scheduleGoals);
  const layout = usePanelLayout();
  useWritingAids(state);
  const [backupsOpen, setBackupsOpen] = useState(false);
  const [labelsOpen, setLabelsOpen] = useState(false);
  const [toolDialog, setToolDialog] = useState<ToolDialog | null>(null);
  const [composing, setComposing] = useState(false);
  /** The relationship map while it is open, with the character it opened on. */
  const [relationshipMap, setRelationshipMap] = useState<{ focus: string | null } | null>(null);
  const menuBar = useRef<MenuBarHandle>(null);
  const search = useProjectSearch(state.setError);
  const textReplaced = useCallback(() => {
    state.textReplaced();
    refreshGoals();
  }, [state.textReplaced, refreshGoals]);
  const sync = useSyncController({ prefs, registry, state, textReplaced });
  // Nothing is typed while a reload or merge is under way.
  const editable = useEditable(registry, null);
  const { save } = useSaveController({ prefs, registry, state, handleExternalChange: sync.handleExternalChange });

  const dispatch = useActionDispatcher({
    state,
    registry,
    layout,
    prefs,
    savePrefs,
    save,
    closeThen: sync.closeThen,
    backToStart: onBackToStart,
    openBackups: () => setBackupsOpen(true),
    openLabels: () => setLabelsOpen(true),
    openDialog: setToolDialog,
    composition: { open: composing, setOpen: setComposing, readOnly: sync.readOnly },
    openSearch: () => search.setOpen(true),
    openMap: (focus) => setRelationshipMap({ focus }),
  });
  const mapOpen = relationshipMap !== null;
  useKeyboardShortcuts(dispatch, { focusMenus: () => menuBar.current?.focus(), compositionOpen: composing, mapOpen });
  // While the map covers the window, the frame under it is hidden (neither painted nor hit-tested) and its
  // selection and focus are held; both come back as they were when it closes. Scroll positions stay.
  useLayoutEffect(() => {
    if (!mapOpen) return;
    const root = document.documentElement;
    const held = holdSelection(document);
    root.classList.add('map-open');
    return () => {
      root.classList.remove('map-open');
      held.release();
    };
  }, [mapOpen]);
  const openMapOn = useCallback(
    async (focus: string) => {
      await registry.flushAll();
      setComposing(false);
      setRelationshipMap({ focus });
    },
    [registry],
  );

  // Enter on a binder row: show it and go to its text.
  const openFromBinder = (id: string, kind: string) => {
    if (state.selectedId === id && registry.focusEditorOf(id)) return;
    registry.requestFocus(id);
    state.selectDoc(id, kind);
  };

  useEffect(() => {
    void state.refresh();
    refreshGoals();
    setCloseFlush(() => registry.flushAll());
    return () => {
      setCloseFlush(null);
      clearPictureCache();
    };
  }, []);

  const selectedRow = rowById(state.binder, state.selectedId);
  const hasEditor = editorAvailable(state.selectedId, state.selectedKind);
  const disabled = useMemo(() => {
    const off = disabledActions(state.selectedId, selectedRow, hasEditor);
    // A read-only session refuses every change of the definitions.
    if (sync.readOnly) off.add('labels-status');
    return off;
  }, [state.selectedId, selectedRow, hasEditor, sync.readOnly]);
  const typewriter = !!prefs?.editor?.typewriter_mode;
  const menus = useMemo(
    () => withOrnamentMenus(buildMenuTree({ binderShown: layout.binderOpen, inspectorShown: layout.inspectorOpen, typewriter, disabled, handles: dispatch.handles }), registry, state),
    [layout.binderOpen, layout.inspectorOpen, typewriter, disabled, dispatch, state],
  );

  const callbacks: PaneCallbacks = {
    registry,
    onContentChanged: state.handleContentChanged,
    onWordsCounted: state.handleWordsCounted,
    onTitleChanged: state.handleTitleChanged,
    onRefresh: state.refresh,
    onError: state.setError,
    registerEditorApi: (key, api) => registry.registerEditorApi(key, api),
    onPaneFocused: (key) => registry.onPaneFocused(key),
    unsentText: state.unsentText,
  };

  if (!state.project) {
    return (
      <div className="ws-root">
        <div className="ws-loading">
          {state.loadError ? <span className="ws-error">{state.loadError}</span> : translate('Loading project…')}
        </div>
      </div>
    );
  }

  return (
    <OrganizationProvider onError={state.setError} onSaved={() => void state.refresh()}>
      <CharacterProvider binder={state.binder} pushedToken={state.pushedToken} selectedId={state.selectedId} registry={registry} onRefresh={state.refresh} onError={state.setError}>
      <SceneBreakDesignContext.Provider value={state.project.scene_break ?? ''}>
        <div className="ws-root">
          <MenuBar ref={menuBar} menus={menus} onAction={(action) => void dispatch(action)} />
          <Toolbar dispatch={dispatch} disabled={disabled} inspectorShown={layout.inspectorOpen} />
          <SyncBanner
            readOnly={sync.readOnly}
            openElsewhere={sync.openElsewhere}
            newVersionFrom={sync.newVersionFrom}
            onTakeOver={() => void sync.takeOver()}
            onReload={() => void sync.reloadOffered()}
          />
          <div className="ws-body" style={{ fontSize: `${layout.zoom}em` }}>
            {layout.binderOpen && (
              <>
                <div className="binder-column" style={{ width: layout.binderWidth }}>
                  <BinderPanel
                    binder={state.binder}
                    selectedId={state.selectedId}
                    expanded={state.expanded}
                    registry={registry}
                    onSelect={state.selectDoc}
                    onToggle={state.toggleExpand}
                    onExpand={state.expand}
                    onOpen={openFromBinder}
                    onRefresh={state.refresh}
                    onError={state.setError}
                    onOpenMap={(id) => void openMapOn(id)}
                    onOpenRelationshipMap={() => void dispatch('relationship-map')}
                  />
                </div>
                <div
                  className="binder-resizer"
                  title={translate('Drag to resize · double-click to restore')}
                  onMouseDown={(event) => layout.startResize('binder', event)}
                  onDoubleClick={() => layout.setWidth('binder', BINDER_DEFAULT)}
                />
              </>
            )}
            <EditorArea
              binder={state.binder}
              selectedId={state.selectedId}
              onSelect={state.selectDoc}
              reloadToken={state.reloadToken}
              readOnly={sync.readOnly}
              suspended={composing && !!selectedRow}
              callbacks={callbacks}
              onAddComment={() => void dispatch('add-comment')}
              toolbarExtra={
                <button
                  type="button"
                  className={'split-tb-btn' + (typewriter ? ' active' : '')}
                  aria-pressed={typewriter}
                  title={translate('Typewriter mode: keep the current line in the middle (Ctrl+Shift+T)')}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => void dispatch('toggle-typewriter')}
                >
                  {translate('Typewriter')}
                </button>
              }
            />
            {layout.inspectorOpen && (
              <div
                className="inspector-resizer"
                title={translate('Drag to resize · double-click to restore')}
                onMouseDown={(event) => layout.startResize('inspector', event)}
                onDoubleClick={() => layout.setWidth('inspector', INSPECTOR_DEFAULT)}
              />
            )}
            {/* Stays mounted while hidden, so a half-typed note survives. */}
            <div id="inspector-panel" className="inspector-column" style={{ width: layout.inspectorWidth }} hidden={!layout.inspectorOpen}>
              <fieldset className="hold-fields" disabled={!editable}>
              <InspectorPanel
                documentId={state.selectedId}
                meta={selectedRow ?? null}
                binder={state.binder}
                registry={registry}
                reloadToken={state.reloadToken}
                snapshotToken={state.snapshotToken}
                onError={state.setError}
                onMetaChanged={() => void state.refresh()}
                flushEditors={() => registry.flushAll()}
                onDocumentRestored={() => {
                  void state.refresh();
                  textReplaced();
                  state.setStatus(translate('Snapshot restored. The previous text was kept as a snapshot.'));
                }}
                onOpenDocument={(id) => state.selectDoc(id, rowById(state.binder, id)?.kind ?? 'document')}
              />
              </fieldset>
            </div>
          </div>
          <StatusBar
            project={state.project}
            binder={state.binder}
            selected={selectedRow}
            error={state.error}
            status={state.status}
            goals={goals}
            readOnly={sync.readOnly}
            openElsewhere={sync.openElsewhere}
            syncStatus={sync.syncStatus}
            onAction={(action) => void dispatch(action)}
          />
          {backupsOpen && (
            <BackupsDialog
              onClose={() => setBackupsOpen(false)}
              onError={state.setError}
              onRestored={() => {
                setBackupsOpen(false);
                void state.refresh();
                textReplaced();
                state.setStatus(translate('Backup restored.'));
              }}
            />
          )}
          {composing && selectedRow && (
            <CompositionMode target={selectedRow} binder={state.binder} prefs={prefs} savePrefs={savePrefs} callbacks={callbacks} onExit={() => setComposing(false)} />
          )}
          <PomodoroNotice />
          {labelsOpen && <LabelsStatusDialog onClose={() => setLabelsOpen(false)} />}
          <ToolDialogs open={toolDialog} onClose={() => setToolDialog(null)} state={state} registry={registry} textReplaced={textReplaced} setGoals={setGoals} />
          <SceneBreakPopoverHost />
          <ProjectSearchPopup search={search} onOpen={(id) => state.selectDoc(id, 'document')} />
          {sync.conflict ? (
            <ConflictMergeDialog copy={'copy' in sync.conflict ? sync.conflict.copy : null} onDone={(outcome) => void sync.conflictDone(outcome)} onError={state.setError} />
          ) : (
            sync.conflictCopies.length > 0 && (
              <ConflictCopiesDialog copies={sync.conflictCopies} onReview={(copy) => void sync.reviewConflictCopy(copy)} onIgnore={sync.ignoreConflictCopies} />
            )
          )}
          {relationshipMap && (
            <RelationshipMapView
              project={state.project}
              binder={state.binder}
              focus={relationshipMap.focus}
              readOnly={sync.readOnly}
              reloadToken={state.reloadToken}
              registry={registry}
              error={state.error}
              onChanged={() => state.setDirty(true)}
              onSave={save}
              onError={state.setError}
              onClose={(changed, openId) => {
                setRelationshipMap(null);
                if (changed) {
                  void state.refresh();
                  textReplaced();
                }
                if (openId) state.selectDoc(openId, rowById(state.binder, openId)?.kind ?? 'document');
              }}
            />
          )}
        </div>
      </SceneBreakDesignContext.Provider>
      </CharacterProvider>
    </OrganizationProvider>
  );
}
