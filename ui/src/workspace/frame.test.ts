// The workspace's rules that need no view: column widths, autosave period,
// the keys, the disabled set, the menus' texts and a few actions.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setTransport } from '../api/invoke';
import type { PreferencesDto } from '../api/types';
import type { BinderRow } from '../binder/binderModel';
import { SPANISH_TABLE } from '../i18n/es';
import { ACTIONS, type ActionContext } from './actions/dispatcher';
import { disabledActions } from './actions/disabledSet';
import { actionForKey } from './actions/keyboardShortcuts';
import { buildMenuTree } from './actions/menuTree';
import { EditorRegistry } from './editorRegistry';
import { maxColumnWidth, storedWidth } from './panelLayout';
import { autosavePeriod } from './saving/saveController';

const storage = new Map<string, string>();
beforeEach(() => {
  storage.clear();
  (globalThis as { localStorage?: unknown }).localStorage = {
    getItem: (k: string) => storage.get(k) ?? null,
    setItem: (k: string, v: string) => void storage.set(k, v),
    removeItem: (k: string) => void storage.delete(k),
  };
});
afterEach(() => setTransport(null));

describe('columns', () => {
  it.each([
    ['90', 240],
    ['wide', 240],
    ['950', 240],
    ['300', 300],
    ['300px', 300],
  ])('a stored binder width of %s gives %i', (stored, width) => {
    storage.set('wm.binder.width', stored);
    expect(storedWidth('binder')).toBe(width);
  });

  it('leaves the editor 320 px when a column is dragged', () => {
    expect(maxColumnWidth(1000, 300)).toBe(380);
    expect(maxColumnWidth(1000, 0)).toBe(680);
    expect(maxColumnWidth(500, 300)).toBe(160);
  });
});

describe('autosave period', () => {
  const prefs = (saving: object) => ({ saving }) as unknown as PreferencesDto;
  it.each([
    ['a 2 s interval', prefs({ autosave: true, autosave_interval_secs: 2 }), 5000],
    ['a missing interval', prefs({ autosave: true }), 30000],
    ['no preferences', null, 30000],
    ['autosave off', prefs({ autosave: false, autosave_interval_secs: 60 }), null],
  ])('with %s', (_, p, period) => {
    expect(autosavePeriod(p)).toBe(period);
  });
});

describe('the key table', () => {
  type Mods = { ctrl?: boolean; shift?: boolean; alt?: boolean; code?: string };
  const press = (key: string, mods: Mods = {}, inEditor = false, compositionOpen = false) =>
    actionForKey(
      { key, code: mods.code, ctrlKey: mods.ctrl ?? true, metaKey: false, shiftKey: mods.shift ?? false, altKey: mods.alt ?? false },
      { inEditor, compositionOpen },
    );

  it.each([
    // chord, modifiers, in an editor, action
    ['s', {}, false, 'save'],
    ['S', { shift: true }, false, 'save'],
    ['F', { shift: true }, false, 'find'],
    ['n', {}, false, 'new-document'],
    ['N', { shift: true }, false, null],
    ['B', { shift: true }, false, 'toggle-binder'],
    ['b', {}, false, null],
    ['s', { ctrl: false }, false, null],
    ['5', { code: 'Digit5' }, false, 'take-snapshot'],
    ['%', { shift: true, code: 'Digit5' }, false, 'take-snapshot'],
    // The editor keeps its own chords while an editable text has the focus ...
    ['S', { shift: true }, true, null],
    ['H', { shift: true }, true, null],
    ['L', { shift: true }, true, null],
    // ... and only those: the rest still go to the window.
    ['s', {}, true, 'save'],
    ['B', { shift: true }, true, 'toggle-binder'],
    ['M', { shift: true }, true, 'add-comment'],
    // Alt makes a chord of its own: a heading, never a snapshot.
    ['5', { alt: true, code: 'Digit5' }, false, null],
    ['5', { alt: true, code: 'Digit5' }, true, null],
    ['s', { alt: true }, false, null],
  ])('%s %o (in an editor: %s) gives %s', (key, mods, inEditor, action) => {
    expect(press(key, mods as Mods, inEditor as boolean)).toBe(action);
  });

  it('gives F11 to composition mode only while it is closed', () => {
    expect(press('F11', { ctrl: false })).toBe('composition-mode');
    expect(press('F11', { ctrl: false }, false, true)).toBeNull();
  });
});

describe('disabled set', () => {
  const r = (kind: string, in_trash = false) => ({ id: 'x', kind, in_trash }) as unknown as BinderRow;
  it('follows the selection', () => {
    const trashed = disabledActions('x', r('document', true), true);
    expect(['restore', 'delete-permanently'].filter((a) => trashed.has(a))).toEqual([]);
    expect(['move-to-trash', 'composition-mode'].every((a) => trashed.has(a))).toBe(true);
    const root = disabledActions('x', r('draft_root'), false);
    expect(['rename', 'duplicate', 'move-to-trash', 'restore', 'delete-permanently', 'take-snapshot', 'undo'].every((a) => root.has(a))).toBe(true);
    expect(disabledActions('x', r('folder'), false).has('take-snapshot')).toBe(true);
    expect(disabledActions('x', r('document'), true).has('delete-permanently')).toBe(false);
  });
});

describe('menus', () => {
  it('have a Spanish text for every menu and entry', () => {
    const menus = buildMenuTree({ binderShown: true, typewriter: false, disabled: new Set(), handles: () => true });
    const other = buildMenuTree({ binderShown: false, typewriter: true, disabled: new Set(), handles: () => true });
    const labels = [...menus, ...other].flatMap((m) => [m.label, ...m.entries.flatMap((e) => ('label' in e ? [e.label] : []))]);
    expect(labels.filter((l) => !(l in SPANISH_TABLE))).toEqual([]);
  });

  it('leave out actions no part handles and the separators around them', () => {
    // Every menu action is handled now: one is taken as unhandled to see it left out.
    const menus = buildMenuTree({ binderShown: true, typewriter: false, disabled: new Set(['save']), handles: (a) => a in ACTIONS && a !== 'relationship-map' });
    const file = menus.find((m) => m.label === 'File')!;
    const view = menus.find((m) => m.label === 'View')!;
    expect(view.entries.some((e) => 'action' in e && e.action === 'relationship-map')).toBe(false);
    expect(file.entries.find((e) => 'action' in e && e.action === 'save')).toMatchObject({ disabled: true });
    expect(menus.every((m) => !('separator' in m.entries[0]) && !('separator' in m.entries[m.entries.length - 1]))).toBe(true);
  });
});

describe('actions', () => {
  function context(binder: BinderRow[] = []) {
    const seen = { status: '', error: null as string | null, selected: null as unknown, expanded: [] as string[], zoom: 1, refreshed: 0 };
    const ctx = {
      state: {
        binder,
        selectedId: null,
        project: { name: 'Saga', word_count: 1200 },
        setStatus: (t: string) => void (seen.status = t),
        setError: (t: string | null) => void (seen.error = t),
        selectDoc: (id: string, kind: string) => void (seen.selected = [id, kind]),
        expand: (id: string) => void seen.expanded.push(id),
        refresh: async () => void (seen.refreshed += 1),
      },
      registry: new EditorRegistry(),
      layout: {
        get zoom() {
          return seen.zoom;
        },
        setZoom: (z: number) => void (seen.zoom = Math.round(Math.min(2, Math.max(0.5, z)) * 10) / 10),
      },
    } as unknown as ActionContext;
    return { ctx, seen };
  }

  it('zooms in steps of 0.1 between 0.5 and 2', async () => {
    const { ctx, seen } = context();
    for (let i = 0; i < 15; i++) await ACTIONS['zoom-in'](ctx);
    expect(seen.zoom).toBe(2);
    for (let i = 0; i < 25; i++) await ACTIONS['zoom-out'](ctx);
    expect(seen.zoom).toBe(0.5);
  });

  it('creates a new document at the end of the Manuscript and selects it', async () => {
    const sent: { cmd: string; args: unknown }[] = [];
    setTransport(async (message) => {
      const call = JSON.parse(message);
      sent.push(call);
      return JSON.stringify({ ok: { id: 'new-id', kind: 'document' } });
    });
    const { ctx, seen } = context([{ id: 'draft', kind: 'draft_root' } as BinderRow]);
    await ACTIONS['new-document'](ctx);
    expect(sent).toEqual([{ cmd: 'create_document', args: { parent: 'draft', kind: 'document' } }]);
    expect(seen).toMatchObject({ selected: ['new-id', 'document'], expanded: ['draft'], refreshed: 1 });
  });

  it('proposes "{name} (copy).wmr" for Save As and does nothing when the dialog is cancelled', async () => {
    const sent: { cmd: string; args: unknown }[] = [];
    setTransport(async (message) => {
      sent.push(JSON.parse(message));
      return JSON.stringify({ ok: null });
    });
    const { ctx, seen } = context();
    await ACTIONS['save-as'](ctx);
    expect(sent).toEqual([{ cmd: 'pick_save_file', args: { title: 'Save Project As', fileName: 'Saga (copy).wmr' } }]);
    expect(seen.status).toBe('');
  });

  it('pastes through the editor, and tells how to paste when the clipboard cannot be read', async () => {
    const { ctx, seen } = context();
    let pasted = 0;
    ctx.registry.registerEditorApi('primary', { paste: async () => (pasted += 1) > 1 } as never);
    await ACTIONS.paste(ctx);
    expect(seen.status).toBe('The clipboard could not be read here. Press Ctrl+V to paste.');
    seen.status = '';
    await ACTIONS.paste(ctx);
    expect([pasted, seen.status]).toEqual([2, '']);
  });
});
