// One dispatcher carries out every action id of the menus, the toolbar, the
// status bar and the keyboard. Later parts add their actions to the table.
import { useCallback, useRef } from 'react';
import { appApi, documentApi, projectApi, snapshotApi, startApi } from '../../api/api';
import type { PreferencesDto } from '../../api/types';
import { isRootKind, parentForNew, rowById, subtreeIds } from '../../binder/binderModel';
import type { EditorApi } from '../../editor/editorApi';
import { createSheetDocument, type SheetKind } from '../../sheets/sheets';
import { formatNumber, translate, translatePlural } from '../../i18n/i18n';
import type { EditorRegistry } from '../editorRegistry';
import type { PanelLayout } from '../panelLayout';
import type { ProjectState } from '../projectState';
import type { ToolDialog } from '../ToolDialogs';

export interface ActionContext {
  state: ProjectState;
  registry: EditorRegistry;
  layout: PanelLayout;
  prefs: PreferencesDto | null;
  savePrefs: (prefs: PreferencesDto) => Promise<PreferencesDto>;
  save: () => Promise<boolean>;
  closeThen: (continuation: () => Promise<void> | void) => Promise<void>;
  backToStart: (reason?: 'import') => void;
  openBackups: () => void;
  openLabels: () => void;
  openDialog: (dialog: ToolDialog) => void;

  composition?: { open: boolean; setOpen: (open: boolean) => void; readOnly: boolean };
  openSearch?: () => void;
  /** Opens the relationship map, on a character or none. */
  openMap?: (focus: string | null) => void;
}

type Action = (ctx: ActionContext) => Promise<void> | void;


/** Gives the focused editor the focus and runs one of its editing operations. */
function editing(run: (api: EditorApi) => unknown, fallback: string): Action {
  return async ({ registry }) => {
    const api = registry.focusedEditor();
    if (!api) {
      document.execCommand(fallback);
      return;
    }
    api.focus();
    await run(api);
  };
}

function createItem(kind: 'document' | 'folder'): Action {
  return async ({ state, registry }) => {
    const parent = parentForNew(state.binder, state.selectedId);
    if (!parent) {
      state.setError(translate('No suitable parent folder. Select a folder first.'));
      return;
    }
    // A document just asked for takes the caret, with what was typed meanwhile.
    if (kind === 'document') registry.requestFocus('', true);
    try {
      const row = await documentApi.createDocument(parent, kind);
      if (kind === 'document') registry.requestFocus(row.id, true);
      state.expand(parent);
      await state.refresh();
      state.selectDoc(row.id, kind === 'document' ? 'document' : 'folder');
    } catch (reason) {
      if (kind === 'document') registry.requestFocus(null);
      throw reason;
    }
  };
}

function withSelection(run: (id: string, ctx: ActionContext) => Promise<void>): Action {
  return (ctx) => (ctx.state.selectedId ? run(ctx.state.selectedId, ctx) : undefined);
}

/** Opens a dialog that reads whole documents once every editor's text has reached the core. */
const afterFlush =
  (dialog: ToolDialog): Action =>
  async ({ registry, openDialog }) => {
    await registry.flushAll();
    openDialog(dialog);
  };

function newSheet(kind: SheetKind): Action {
  return async ({ state }) => {
    const research = state.binder.find((row) => row.kind === 'research_root');
    if (!research) return;
    const id = await createSheetDocument(state.binder, research.id, kind);
    state.expand(research.id);
    await state.refresh();
    state.selectDoc(id, 'research');
  };
}

const zoomBy =
  (step: number): Action =>
  ({ layout }) =>
    layout.setZoom(layout.zoom + step);

export const ACTIONS: Record<string, Action> = {
  undo: editing((api) => api.undo(), 'undo'),
  redo: editing((api) => api.redo(), 'redo'),
  cut: editing((api) => api.clipboard('cut'), 'cut'),
  copy: editing((api) => api.clipboard('copy'), 'copy'),
  paste: async (ctx) => {
    const api = ctx.registry.focusedEditor();
    if (api && (await api.paste())) return;
    ctx.state.setStatus(translate('The clipboard could not be read here. Press Ctrl+V to paste.'));
  },
  'select-all': editing((api) => api.selectAll(), 'selectAll'),
  'new-project': ({ closeThen, backToStart }) => closeThen(() => backToStart()),
  'open-project': ({ closeThen, backToStart }) => closeThen(() => backToStart()),
  'import-scrivener': ({ closeThen, backToStart }) => closeThen(() => backToStart('import')),
  'close-project': ({ closeThen, backToStart }) => closeThen(() => backToStart()),
  exit: ({ closeThen }) => closeThen(async () => void (await appApi.quitApp())),
  'new-document': createItem('document'),
  'new-folder': createItem('folder'),
  save: ({ save }) => void save(),
  'save-as': async ({ state, registry }) => {
    const name = state.project
      ? `${state.project.name} (${translate('copy')}).wmr`
      : `${translate('Project')}.wmr`;
    const path = await startApi.pickSaveFile(translate('Save Project As'), name);
    if (!path) return;
    await registry.flushAll();
    await projectApi.saveProjectAs(path);
    state.setStatus(translate('Saved as new project'));
    await state.refresh();
  },
  backups: async ({ registry, openBackups }) => {
    await registry.flushAll();
    openBackups();
  },
  'toggle-binder': ({ layout }) => layout.toggle('binder'),
  'toggle-inspector': ({ layout }) => layout.toggle('inspector'),
  'toggle-typewriter': async ({ prefs, savePrefs, state }) => {
    if (!prefs) return;
    const on = !prefs.editor.typewriter_mode;
    await savePrefs({ ...prefs, editor: { ...prefs.editor, typewriter_mode: on } });
    state.setStatus(on ? translate('Typewriter mode on') : translate('Typewriter mode off'));
  },
  duplicate: withSelection(async (id, { registry, state }) => {
    await registry.flushAll();
    await documentApi.duplicateDocument(id);
    await state.refresh();
  }),
  rename: ({ state }) => state.setStatus(translate('Double-click the document title (or a binder row) to rename.')),
  'move-to-trash': withSelection(async (id, { state }) => {
    await documentApi.moveToTrash(id);
    state.selectDoc(null, null);
    await state.refresh();
  }),
  restore: withSelection(async (id, { state }) => {
    await documentApi.restoreFromTrash(id);
    await state.refresh();
  }),
  'delete-permanently': withSelection(async (id, { state, registry }) => {
    if (!window.confirm(translate('Delete permanently? This cannot be undone.'))) return;
    await registry.purge(subtreeIds(state.binder, id), () => documentApi.purgeDocument(id));
    state.selectDoc(null, null);
    await state.refresh();
  }),
  'take-snapshot': async ({ state, registry }) => {
    const row = rowById(state.binder, state.selectedId);
    if (!row || row.kind === 'folder' || isRootKind(row.kind)) {
      state.setStatus(translate('Select a document to take a snapshot of it.'));
      return;
    }
    await registry.flushAll();
    await snapshotApi.createSnapshot(row.id, '');
    state.setStatus(translate('Snapshot of “{title}” taken. See the Inspector\'s Snapshots tab.', { title: row.title }));
    // Only what lists snapshots reads again: the editors keep their undo, caret and scroll.
    state.snapshotsChanged();
  },
  'add-comment': ({ registry, state }) => {
    if (!registry.focusedEditor()?.addComment()) state.setStatus(translate('Select some text in the Text view to comment on it.'));
  },
  'scene-break': ({ registry, state }) => {
    if (!registry.focusedEditor()?.insertSceneBreak(state.project?.scene_break ?? '')) state.setStatus(translate('Open a document in the Text view first.'));
  },
  'join-lines': ({ registry, state }) => {
    const api = registry.focusedEditor();
    if (!api?.joinBrokenLines) return;
    const joins = api.joinBrokenLines();
    state.setStatus(
      joins === 0
        ? translate('No lines cut at a fixed width were found.')
        : translatePlural(joins, 'Joined {n} broken line into paragraphs.', 'Joined {n} broken lines into paragraphs.'),
    );
  },
  'insert-image': ({ registry, state }) => {
    if (!registry.focusedEditor()?.insertImage?.()) state.setStatus(translate('Open a document in the Text view first.'));
  },
  'new-character-sheet': newSheet('character'),
  'new-place-sheet': newSheet('place'),
  'composition-mode': ({ composition, state }) => {
    if (!composition) return;
    if (composition.readOnly) {
      state.setStatus(translate('The project is open read-only.'));
      return;
    }
    if (composition.open) composition.setOpen(false);
    else if (state.selectedId) composition.setOpen(true);
    else state.setStatus(translate('Select a document (or folder) to write in composition mode.'));
  },
  'relationship-map': async ({ registry, composition, openMap }) => {
    if (!openMap) return;
    await registry.flushAll();
    composition?.setOpen(false);
    openMap(null);
  },
  'labels-status': ({ openLabels }) => openLabels(),
  'project-targets': afterFlush('targets'),
  'writing-stats': afterFlush('stats'),
  find: ({ openSearch }) => openSearch?.(),
  'search-project': ({ openSearch }) => openSearch?.(),
  'project-search': ({ openSearch }) => openSearch?.(),
  'find-replace': ({ openDialog }) => openDialog('find'),
  replace: ({ openDialog }) => openDialog('find'),
  spelling: ({ openDialog }) => openDialog('spelling'),
  timeline: afterFlush('timeline'),
  compile: afterFlush('compile'),
  preferences: ({ openDialog }) => openDialog('preferences'),
  'zoom-in': zoomBy(0.1),
  'zoom-out': zoomBy(-0.1),
  'zoom-reset': ({ layout }) => layout.setZoom(1),
  about: ({ state }) => state.setStatus(translate('Wrenmoor 0.1.0 — a desktop writing application.')),
  shortcuts: ({ state }) =>
    state.setStatus(
      translate(
        'Ctrl+S save · Ctrl+N new doc · Ctrl+F find · Ctrl+B/I/U format · Ctrl+Alt+Enter scene break · Ctrl+Shift+B/I panels · Ctrl+Shift+G relationship map · Ctrl+Shift+P compile · F11 composition · Ctrl+, preferences.',
      ),
    ),
  'reset-layout': ({ layout }) => layout.resetWidths(),
  'word-count': wordCount,
  'project-stats': wordCount,
};

function wordCount({ state }: ActionContext) {
  state.setStatus(
    translate('{words} words in manuscript · {items} items in binder.', {
      words: formatNumber(state.project?.word_count ?? 0),
      items: formatNumber(state.binder.length),
    }),
  );
}

export type Dispatch = ((action: string) => Promise<void>) & { handles: (action: string) => boolean };

export function useActionDispatcher(ctx: ActionContext): Dispatch {
  const latest = useRef(ctx);
  latest.current = ctx;
  const dispatch = useCallback(async (action: string) => {
    const context = latest.current;
    context.state.setError(null);
    const run = ACTIONS[action];
    if (!run) return;
    try {
      await run(context);
    } catch (reason) {
      context.state.setError(String(reason));
    }
  }, []);
  return Object.assign(dispatch, { handles: (action: string) => action in ACTIONS });
}
