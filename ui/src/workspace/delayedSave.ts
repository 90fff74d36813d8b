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
  /** The refusal of the last send when it is still unsent, else null. */
  refusal(): string | null;
}

export function createDelayedSave<T>(delayMs: number, send: (value: T) => Promise<unknown>): DelayedSave<T> {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let held: { value: T } | null = null;
  let refused: string | null = null;
  const stop = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const flush = () => {
    stop();
    if (!held) return Promise.resolve();
    const { value } = held;
    held = null;
    // A refused value is held again (unless a newer one came meanwhile) and
    // goes with the next flush; Save reports the refusal instead of success.
    return send(value).then(
      () => {
        if (!held) refused = null;
      },
      (reason) => {
        held ??= { value };
        refused = String(reason);
      },
    );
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
    refusal: () => refused,
  };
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
  const save = useMemo(() => createDelayedSave<T>(delayMs, (value) => sendRef.current(value)), [delayMs]);
  useEffect(() => registry.registerSender(save), [registry, save]);
  useEffect(() => () => void save.flush(), [save, key]);
  return save;
}
