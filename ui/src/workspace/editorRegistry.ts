// The open editors by pane, and every sender that holds an edit back for a
// moment (editors, comments, sheets, inspector fields, card synopses). One
// flush pushes them all and waits for every text save in flight; Save,
// Close, Save As, Duplicate and the window's close run it.
import { useSyncExternalStore } from 'react';
import type { EditorApi } from '../editor/editorApi';

export interface DelayedSender {
  /** Sends what is held back now; resolves when that has settled. */
  flush(): Promise<unknown> | void;
  /** The refusal of what it still holds unsent, if any. */
  refusal?(): string | null;
}

export class EditorRegistry {
  private readonly editors = new Map<string, EditorApi>();
  private readonly senders = new Set<DelayedSender>();
  private readonly pending = new Map<Promise<unknown>, string>();
  /** Documents being deleted for good: their last edits have nowhere to go. */
  private readonly gone = new Set<string>();
  focusedPane = 'primary';
  private focusRequest: string | null = null;
  /** The relationship map's flush while it is open; it rejects with the core's text while a save stands refused. */
  mapFlush: (() => Promise<unknown>) | null = null;
  private mapRefusal: string | null = null;
  /**
   * Counts the times the core replaced the open project with another
   * version (a reload, a merge). What an editor loaded before holds is stale
   * then: its pushes and held saves are dropped, and it stays read-only.
   */
  generation = 0;
  private holds = 0;
  private readonly listeners = new Set<() => void>();

  /** Whether edits are held: a reload or merge is under way and every editor is read-only. */
  get editsHeld(): boolean {
    return this.holds > 0;
  }

  /** Makes every editor read-only until the returned release runs (once). */
  holdEdits(): () => void {
    this.holds += 1;
    this.notify();
    let released = false;
    return () => {
      if (released) return;
      released = true;
      this.holds -= 1;
      this.notify();
    };
  }

  /** The core has replaced the project: everything loaded before is stale. */
  projectReplaced(): void {
    this.generation += 1;
    this.notify();
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }

  registerEditorApi(paneKey: string, api: EditorApi | null): void {
    if (api) this.editors.set(paneKey, api);
    else this.editors.delete(paneKey);
  }

  editor(paneKey: string): EditorApi | null {
    return this.editors.get(paneKey) ?? null;
  }

  focusedEditor(): EditorApi | null {
    return this.editor(this.focusedPane);
  }

  /**
   * Focuses the focused pane's editor when it shows this document (or shows
   * several); false when it shows another, such as the text a pane is still
   * leaving, which would drop the caret as it goes.
   */
  focusEditorOf(documentId: string): boolean {
    const editor = this.focusedEditor();
    if (!editor || (editor.documentId ?? documentId) !== documentId) return false;
    editor.focus();
    return true;
  }

  onPaneFocused(paneKey: string): void {
    this.focusedPane = paneKey;
  }

  /** Registers a sender; the returned function drops it again. */
  registerSender(sender: DelayedSender): () => void {
    this.senders.add(sender);
    return () => this.senders.delete(sender);
  }

  /** Records a save of one document in flight until it settles. */
  track<T>(documentId: string, save: Promise<T>): Promise<T> {
    this.pending.set(save, documentId);
    const done = () => this.pending.delete(save);
    save.then(done, done);
    return save;
  }

  /** Whether edits of this document are dropped instead of sent. */
  isGone(documentId: string): boolean {
    return this.gone.has(documentId);
  }

  /**
   * Deletes documents for good with `purge`: from now on their held-back
   * edits are dropped rather than sent to a document that no longer exists.
   * When the deletion fails they are sent again as usual.
   */
  async purge<T>(documentIds: string[], purge: () => Promise<T>): Promise<T> {
    for (const id of documentIds) this.gone.add(id);
    try {
      return await purge();
    } catch (reason) {
      for (const id of documentIds) this.gone.delete(id);
      throw reason;
    }
  }

  /**
   * Before a document is loaded: every editor pushes what it holds back (an
   * editor of the other pane may hold edits of this very document), then
   * the saves of this document in flight settle.
   */
  async pushedAndSettled(documentId: string): Promise<void> {
    await Promise.allSettled([...this.editors.values()].map((api) => api.flush()));
    await this.settled(documentId);
  }

  /**
   * Asks the editor that next shows this document to take the focus. With
   * `holdKeys`, until it does, keys typed with nothing editable focused are
   * kept for it: a writer who presses Ctrl+N and types at once loses no word
   * to the moment the new document takes to appear. A press of the mouse or
   * the focus going into a field ends the wait.
   */
  requestFocus(documentId: string | null, holdKeys = false): void {
    this.focusRequest = documentId;
    // Keys held since the request was made ('' while the document is made) stay.
    if (!this.holding) this.typedAhead = '';
    if (documentId !== null && holdKeys) this.holdKeys();
    else this.stopHoldingKeys();
  }

  /** Whether an editor now showing this document should take the focus (asked once). */
  takeFocusRequest(documentId: string): boolean {
    if (this.focusRequest !== documentId) return false;
    this.focusRequest = null;
    this.stopHoldingKeys();
    return true;
  }

  /** The keys held for the editor that took the focus, given once. */
  takeTypedAhead(): string {
    const text = this.typedAhead;
    this.typedAhead = '';
    return text;
  }

  private typedAhead = '';
  private holding = false;

  private readonly holdKey = (event: KeyboardEvent) => {
    const target = event.target as HTMLElement | null;
    const editable = !!target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName));
    if (editable || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    const text = event.key === 'Enter' ? '\n' : event.key.length === 1 || /^[\p{L}\p{N}\p{P}\p{S}]+$/u.test(event.key) ? event.key : '';
    if (!text || [...text].length !== 1) return;
    event.preventDefault();
    event.stopPropagation();
    this.typedAhead += text;
  };

  private readonly giveUp = (event: Event) => {
    const target = event.target as HTMLElement | null;
    if (event.type === 'mousedown' || target?.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target?.tagName ?? '')) {
      this.focusRequest = null;
      this.stopHoldingKeys();
    }
  };

  private holdKeys(): void {
    if (this.holding || typeof document === 'undefined') return;
    this.holding = true;
    document.addEventListener('keydown', this.holdKey, true);
    document.addEventListener('mousedown', this.giveUp, true);
    document.addEventListener('focusin', this.giveUp, true);
  }

  private stopHoldingKeys(): void {
    if (!this.holding) return;
    this.holding = false;
    document.removeEventListener('keydown', this.holdKey, true);
    document.removeEventListener('mousedown', this.giveUp, true);
    document.removeEventListener('focusin', this.giveUp, true);
  }

  /** Resolves when every save in flight (of one document, when given) has settled. */
  async settled(documentId?: string): Promise<void> {
    const saves = [...this.pending].filter(([, id]) => documentId === undefined || id === documentId).map(([p]) => p);
    await Promise.allSettled(saves);
  }

  /** The refusals of held-back edits that are still unsent. */
  senderRefusals(): string[] {
    const refusals = [...this.senders].map((s) => s.refusal?.() ?? null).filter((r): r is string => r !== null);
    return this.mapRefusal !== null ? [...refusals, this.mapRefusal] : refusals;
  }

  get savesInFlight(): number {
    return this.pending.size;
  }

  /** Pushes every editor and sender now and waits for all saves in flight. */
  async flushAll(): Promise<void> {
    const flushes: unknown[] = [];
    for (const api of this.editors.values()) flushes.push(api.flush());
    for (const sender of [...this.senders]) flushes.push(sender.flush());
    await Promise.allSettled(flushes);
    await this.settled();
    this.mapRefusal = null;
    if (this.mapFlush)
      await this.mapFlush().catch((reason) => {
        this.mapRefusal = String(reason);
      });
  }
}

/** Whether a view loaded in `generation` may be edited now (no reload under way, nothing newer loaded). */
export function useEditable(registry: EditorRegistry, generation: number | null): boolean {
  return useSyncExternalStore(registry.subscribe, () => !registry.editsHeld && (generation === null || generation === registry.generation));
}

/** The registry's generation, as state: it moves when the core replaced the project. */
export function useGeneration(registry: EditorRegistry): number {
  return useSyncExternalStore(registry.subscribe, () => registry.generation);
}
