import { afterEach, describe, expect, it, vi } from 'vitest';
import { setTransport } from '../api/invoke';
import type { EditorApi } from '../editor/editorApi';
import { createDelayedSave, createLoadedSave, KeyedDelayedSave } from './delayedSave';
import { EditorRegistry } from './editorRegistry';
import { saveProject } from './saving/saveController';

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((done) => (resolve = done));
  return { promise, resolve };
}

const tick = () => new Promise((done) => setTimeout(done, 0));

describe('the one flush', () => {
  afterEach(() => setTransport(null));

  it('pushes every editor and delayed sender and waits for every save in flight', async () => {
    const registry = new EditorRegistry();
    const inFlight = deferred();
    registry.track('doc-1', inFlight.promise);
    const pushed: string[] = [];
    const editorSave = deferred();
    registry.registerEditorApi('primary', {
      flush: () => {
        pushed.push('editor');
        return registry.track('doc-2', editorSave.promise);
      },
    } as unknown as EditorApi);
    const comments = createDelayedSave<string>(500, async (value) => void pushed.push(`comment ${value}`));
    registry.registerSender(comments);
    comments.schedule('last edit');

    let done = false;
    const flushing = registry.flushAll().then(() => (done = true));
    await tick();
    expect(pushed).toEqual(['editor', 'comment last edit']);
    expect(done).toBe(false);
    inFlight.resolve();
    await tick();
    expect(done).toBe(false);
    editorSave.resolve();
    await flushing;
    expect(done).toBe(true);
  });

  it('waits for the saves of one document only when asked about it', async () => {
    const registry = new EditorRegistry();
    const other = deferred();
    registry.track('other', other.promise);
    registry.track('mine', Promise.reject('refused'));
    await registry.settled('mine');
    expect(registry.savesInFlight).toBe(1);
    other.resolve();
    await registry.settled();
    expect(registry.savesInFlight).toBe(0);
  });

  it('a delayed save sends its last value once, after the pause or on a flush', async () => {
    vi.useFakeTimers();
    const sent: number[] = [];
    const save = createDelayedSave<number>(500, async (n) => void sent.push(n));
    save.schedule(1);
    save.schedule(2);
    vi.advanceTimersByTime(499);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([2]);
    save.schedule(3);
    await save.flush();
    await save.flush();
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual([2, 3]);
    vi.useRealTimers();
  });
});

describe('a reload from disk', () => {
  it('sends what is held at its flush, and drops what is still held once the project was replaced', async () => {
    const registry = new EditorRegistry();
    const sent: string[] = [];
    const save = createLoadedSave<string>(registry, 500, async (value) => void sent.push(value));
    registry.registerSender(save);
    save.schedule('comment typed before the reload');
    const release = registry.holdEdits();
    expect(registry.editsHeld).toBe(true);
    await registry.flushAll();
    expect(sent).toEqual(['comment typed before the reload']);
    save.schedule('held from the old version');
    registry.projectReplaced();
    release();
    await save.flush();
    expect(sent).toEqual(['comment typed before the reload']);
    expect(save.pending()).toBe(false);
    // Edits of the version now shown go out as usual.
    save.schedule('typed after the reload');
    await save.flush();
    expect(sent).toEqual(['comment typed before the reload', 'typed after the reload']);
    expect(registry.editsHeld).toBe(false);
  });
});

describe('delayed saves by document and member', () => {
  it('sends both of two quick edits of different members or documents, only the last of one', async () => {
    vi.useFakeTimers();
    const sent: string[] = [];
    const saves = new KeyedDelayedSave<string>(600, async (key, value) => void sent.push(`${key}=${value}`));
    saves.schedule('a:synopsis', 'one');
    vi.advanceTimersByTime(300);
    saves.schedule('a:status', 'Done');
    saves.schedule('b:synopsis', 'two');
    saves.schedule('b:synopsis', 'three');
    expect(saves.pending('a:synopsis')).toBe(true);
    vi.advanceTimersByTime(300);
    expect(sent).toEqual(['a:synopsis=one']);
    await saves.flush();
    expect(sent).toEqual(['a:synopsis=one', 'a:status=Done', 'b:synopsis=three']);
    expect(saves.pending('b:synopsis')).toBe(false);
    vi.useRealTimers();
  });
});

describe('save', () => {
  afterEach(() => setTransport(null));

  function stateSpy(unsent: string[] = []) {
    const seen = { error: null as string | null, status: '', dirty: true };
    return {
      seen,
      state: {
        setError: (t: string | null) => void (seen.error = t),
        setStatus: (t: string) => void (seen.status = t),
        setDirty: (d: boolean) => void (seen.dirty = d),
        unsentErrors: () => unsent,
      },
    };
  }

  it('reports "Project saved" once the held-back edits and the project are saved', async () => {
    const order: string[] = [];
    setTransport(async (message) => {
      order.push(JSON.parse(message).cmd);
      return JSON.stringify({ ok: null });
    });
    const registry = new EditorRegistry();
    registry.registerSender({ flush: () => void order.push('flush') });
    const { seen, state } = stateSpy();
    expect(await saveProject(registry, state, async () => undefined)).toBe(true);
    expect(order).toEqual(['flush', 'save_current_project']);
    expect(seen).toEqual({ error: null, status: 'Project saved', dirty: false });
  });

  it('reports a refused text push instead of "Project saved"', async () => {
    setTransport(async () => JSON.stringify({ ok: null }));
    const { seen, state } = stateSpy(['document not found: 1234']);
    expect(await saveProject(new EditorRegistry(), state, async () => undefined)).toBe(false);
    expect(seen).toEqual({ error: 'document not found: 1234', status: '', dirty: true });
  });

  it('keeps a refused delayed edit, reports it instead of "Project saved", and sends it again', async () => {
    setTransport(async () => JSON.stringify({ ok: null }));
    const registry = new EditorRegistry();
    const sent: string[] = [];
    let refuse = true;
    const notes = createDelayedSave<string>(600, async (value) => {
      sent.push(value);
      if (refuse) throw 'document not found: 42';
    });
    registry.registerSender(notes);
    notes.schedule('last words');
    const { seen, state } = stateSpy();
    expect(await saveProject(registry, state, async () => undefined)).toBe(false);
    expect(seen).toEqual({ error: 'document not found: 42', status: '', dirty: true });
    refuse = false;
    expect(await saveProject(registry, state, async () => undefined)).toBe(true);
    expect(sent).toEqual(['last words', 'last words']);
  });

  it('reports a map save the core refused instead of "Project saved"', async () => {
    setTransport(async () => JSON.stringify({ ok: null }));
    const registry = new EditorRegistry();
    let refuse = true;
    registry.mapFlush = async () => {
      if (refuse) throw 'the project is open read-only';
    };
    const { seen, state } = stateSpy();
    expect(await saveProject(registry, state, async () => undefined)).toBe(false);
    expect(seen).toEqual({ error: 'the project is open read-only', status: '', dirty: true });
    refuse = false;
    expect(await saveProject(registry, state, async () => undefined)).toBe(true);
  });

  it('hands a change made on another computer to its flow instead of showing it', async () => {
    setTransport(async () => JSON.stringify({ err: 'the project file was changed on another computer' }));
    const { seen, state } = stateSpy();
    let external = 0;
    expect(await saveProject(new EditorRegistry(), state, async () => void (external += 1))).toBe(false);
    expect([external, seen.error]).toEqual([1, null]);
  });
});

describe('held-back edits that the core refuses', () => {
  it('stay held, go again with the next flush, and are reported until sent', async () => {
    const registry = new EditorRegistry();
    let refuse = true;
    const sent: string[] = [];
    const save = createDelayedSave<string>(500, async (value) => {
      sent.push(value);
      if (refuse) throw 'the project is open read-only';
    });
    registry.registerSender(save);
    save.schedule('sheet v1');
    await registry.flushAll();
    expect(registry.senderRefusals()).toEqual(['the project is open read-only']);
    refuse = false;
    await registry.flushAll();
    expect(sent).toEqual(['sheet v1', 'sheet v1']);
    expect(registry.senderRefusals()).toEqual([]);
  });
});

describe('Enter on a binder row', () => {
  it('focuses the focused pane only while it shows that text; else the text on its way is asked to take the focus', () => {
    const registry = new EditorRegistry();
    const focus = vi.fn();
    registry.registerEditorApi('primary', { focus, documentId: 'leaving' } as unknown as EditorApi);
    expect(registry.focusEditorOf('opened')).toBe(false);
    expect(focus).not.toHaveBeenCalled();
    expect(registry.focusEditorOf('leaving')).toBe(true);
    expect(focus).toHaveBeenCalledTimes(1);
    // An editor of several texts (scrivenings) is taken as showing each of them.
    registry.registerEditorApi('primary', { focus } as unknown as EditorApi);
    expect(registry.focusEditorOf('opened')).toBe(true);
    registry.registerEditorApi('primary', null);
    expect(registry.focusEditorOf('opened')).toBe(false);
  });
});
