import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { patchItem } from './edits';
import { MapStore, SAVE_DELAY_MS, UNDO_LIMIT } from './mapStore';
import type { MapData } from './types';

const answer = (): MapData => ({
  map: { characters: {}, bends: {}, items: [{ id: 'n', kind: 'note', x: 0, y: 0, width: 190, height: 150, text: '', color: '' }], arrows: [] },
  relationships: [],
});
const textOf = (store: MapStore) => (store.data!.map.items[0] as { text: string }).text;

function makeStore({ readOnly = false, refuse = false } = {}) {
  const saves: MapData[] = [];
  const errors: string[] = [];
  const backend = {
    refuse,
    load: async () => answer(),
    save: async (data: MapData) => {
      if (backend.refuse) throw 'invalid args `map` for command `save_relationship_map`: nope';
      saves.push(data);
    },
    now: () => Date.now(),
  };
  const store = new MapStore(backend, { readOnly, onError: (t) => errors.push(t) });
  return { store, saves, errors, backend };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('MapStore', () => {
  it('reads an absent background as kraft paper', async () => {
    const { store } = makeStore();
    await store.load();
    expect(store.data!.map.background).toBe('kraft');
  });

  it('groups typing within 1.5 s into one undo step, and a pause starts a second', async () => {
    const { store } = makeStore();
    await store.load();
    for (const text of ['a', 'ab', 'abc']) {
      store.change(patchItem('n', { text }), 'n.text');
      vi.advanceTimersByTime(300);
    }
    vi.advanceTimersByTime(2000);
    store.change(patchItem('n', { text: 'abcd' }), 'n.text');
    store.undo();
    expect(textOf(store)).toBe('abc');
    store.undo();
    expect(textOf(store)).toBe('');
    expect(store.canUndo).toBe(false);
    store.redo();
    expect(textOf(store)).toBe('abc');
    store.change(patchItem('n', { text: 'x' }));
    expect(store.canRedo).toBe(false);
  });

  it('keeps the 200 newest undo states', async () => {
    const { store } = makeStore();
    await store.load();
    for (let n = 1; n <= UNDO_LIMIT + 1; n++) store.change(patchItem('n', { text: String(n) }));
    while (store.canUndo) store.undo();
    expect(textOf(store)).toBe('1');
  });

  it('saves the whole data 400 ms after the last change, once', async () => {
    const { store, saves } = makeStore();
    await store.load();
    store.change(patchItem('n', { text: 'a' }));
    vi.advanceTimersByTime(SAVE_DELAY_MS - 10);
    store.change(patchItem('n', { text: 'ab' }));
    vi.advanceTimersByTime(SAVE_DELAY_MS - 10);
    expect(saves).toHaveLength(0);
    vi.advanceTimersByTime(20);
    await vi.runAllTimersAsync();
    expect(saves.map((d) => (d.map.items[0] as { text: string }).text)).toEqual(['ab']);
    await store.flush();
    expect(saves).toHaveLength(1);
  });

  it('flush reports a refused save while it stands, keeps the data, and sends it again', async () => {
    const { store, saves, errors, backend } = makeStore({ refuse: true });
    await store.load();
    store.change(patchItem('n', { text: 'kept' }));
    await expect(store.flush()).rejects.toMatch(/invalid args/);
    expect(errors).toHaveLength(1);
    expect(textOf(store)).toBe('kept');
    await expect(store.flush()).rejects.toMatch(/invalid args/);
    backend.refuse = false;
    await store.flush();
    expect(saves).toHaveLength(1);
    expect(store.refusal).toBeNull();
  });

  it('in a read-only project changes nothing and saves nothing, while settle still shows', async () => {
    const { store, saves } = makeStore({ readOnly: true });
    await store.load();
    store.change(patchItem('n', { text: 'no' }));
    expect(textOf(store)).toBe('');
    store.settle(patchItem('n', { height: 99 }));
    expect(store.data!.map.items[0].height).toBe(99);
    await vi.runAllTimersAsync();
    await store.flush();
    expect(saves).toHaveLength(0);
  });

  it('a load cancels a pending save and empties both stacks', async () => {
    const { store, saves } = makeStore();
    await store.load();
    store.change(patchItem('n', { text: 'gone' }));
    await store.load();
    await vi.runAllTimersAsync();
    expect(saves).toHaveLength(0);
    expect(store.canUndo).toBe(false);
  });
});
