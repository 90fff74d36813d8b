// A save that waits for a pause in the edits (comments, sheets, inspector
// fields, card synopses) and registers with the workspace's one flush, so
// Save, Close and the window's close never leave its last edit behind.
import { useEffect, useMemo, useRef } from 'react';
import type { EditorRegistry } from './editorRegistry';

export interface DelayedSave<T> {
  /** Holds the value back; a later one replaces it and restarts the wait. */
  schedule(value: T): void;
  /** Sends the held value now, if any. */
  flush(): Promise<unknown>;
  cancel(): void;
  /** Whether a value waits to be sent (or was refused and waits for the next flush). */
  pending(): boolean;
  /** The core's refusal of the value still held, if its last send failed. */
  refusal(): string | null;
}

/**
 * A send that fails keeps its value held for the next flush and remembers the
 * refusal, so Save reports it instead of claiming the project was saved.
 */
export function createDelayedSave<T>(delayMs: number, send: (value: T) => Promise<unknown>): DelayedSave<T> {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let held: { value: T } | null = null;
  let refused: string | null = null;
  let inflight: Promise<void> | null = null;
  const stop = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const flush = async () => {
    stop();
    // A send already on its way (the pause's own) is waited for: a flush
    // that returned before its answer would let Save report a value the core
    // may still refuse; a refused one is held again and sent below.
    while (inflight) await inflight;
    if (!held) return;
    const sending = held;
    held = null;
    let settle = () => {};
    inflight = new Promise<void>((resolve) => (settle = resolve));
    try {
      await send(sending.value);
      if (!held) refused = null;
    } catch (reason) {
      // A newer edit made meanwhile supersedes the refused one.
      if (!held) {
        held = sending;
        refused = String(reason);
      }
    } finally {
      inflight = null;
      settle();
    }
  };
  return {
    schedule(value) {
      held = { value };
      stop();
      timer = setTimeout(() => void flush(), delayMs);
    },
    flush,
    cancel() {
      stop();
      held = null;
      refused = null;
    },
    pending: () => held !== null,
    refusal: () => (held ? refused : null),
  };
}

/**
 * Delayed saves by key (a document and a member): an edit waits only for a
 * later edit of the same key, so two quick edits of different members or
 * documents both reach the core.
 */
export class KeyedDelayedSave<T> {
  private readonly saves = new Map<string, DelayedSave<T>>();

  constructor(
    private readonly delayMs: number,
    private readonly send: (key: string, value: T) => Promise<unknown>,
  ) {}

  schedule(key: string, value: T): void {
    let save = this.saves.get(key);
    if (!save) {
      save = createDelayedSave<T>(this.delayMs, (v) => this.send(key, v));
      this.saves.set(key, save);
    }
    save.schedule(value);
  }

  pending(key: string): boolean {
    return this.saves.get(key)?.pending() ?? false;
  }

  /** Sends the held value of one key now; resolves with whether one was held. */
  async flushKey(key: string): Promise<boolean> {
    const save = this.saves.get(key);
    if (!save?.pending()) return false;
    await save.flush();
    return true;
  }

  async flush(): Promise<void> {
    await Promise.allSettled([...this.saves.values()].map((save) => save.flush()));
    for (const [key, save] of this.saves) if (!save.pending()) this.saves.delete(key);
  }

  refusal(): string | null {
    for (const save of this.saves.values()) {
      const text = save.refusal();
      if (text) return text;
    }
    return null;
  }
}

/**
 * A delayed save of something loaded from the open project. A value still
 * held once the core replaced the project (a reload, a merge) would write
 * old data over the version just read: it is dropped. The flush before a
 * reload sends everything held, and nothing can be edited from then on.
 */
export function createLoadedSave<T>(registry: EditorRegistry, delayMs: number, send: (value: T) => Promise<unknown>): DelayedSave<T> {
  const inner = createDelayedSave<{ value: T; generation: number }>(delayMs, ({ value, generation }) =>
    generation === registry.generation ? send(value) : Promise.resolve(),
  );
  return { ...inner, schedule: (value: T) => inner.schedule({ value, generation: registry.generation }) };
}

/** A delayed save for the life of a view, flushed when the view goes or its key changes. */
export function useDelayedSave<T>(
  registry: EditorRegistry,
  delayMs: number,
  send: (value: T) => Promise<unknown>,
  key: unknown,
): DelayedSave<T> {
  const sendRef = useRef(send);
  sendRef.current = send;
  const save = useMemo(() => createLoadedSave<T>(registry, delayMs, (value) => sendRef.current(value)), [delayMs, registry]);
  useEffect(() => registry.registerSender(save), [registry, save]);
  useEffect(() => () => void save.flush(), [save, key]);
  return save;
}
