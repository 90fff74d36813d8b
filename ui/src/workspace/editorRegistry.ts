// The open editors by pane, and every sender that holds an edit back for a
// moment (editors, comments, sheets, inspector fields, card synopses). One
// flush pushes them all and waits for every text save in flight; Save,
// Close, Save As, Duplicate and the window's close run it.
import type { EditorApi } from '../editor/editorApi';

export interface DelayedSender {
  /** Sends what is held back now; resolves when that has settled. */
  flush(): Promise<unknown> | void;
  /** The refusal of an edit still held after its send failed, if any. */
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
  /** The relationship map's flush while it is open. */
  mapFlush: (() => Promise<unknown>) | null = null;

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

  /** Asks the editor that next shows this document to take the focus. */
  requestFocus(documentId: string | null): void {
    this.focusRequest = documentId;
  }

  /** Whether an editor now showing this document should take the focus (asked once). */
  takeFocusRequest(documentId: string): boolean {
    if (this.focusRequest !== documentId) return false;
    this.focusRequest = null;
    return true;
  }

  /** Resolves when every save in flight (of one document, when given) has settled. */
  async settled(documentId?: string): Promise<void> {
    const saves = [...this.pending].filter(([, id]) => documentId === undefined || id === documentId).map(([p]) => p);
    await Promise.allSettled(saves);
  }

  /** The refusals of held-back edits still unsent. */
  unsentErrors(): string[] {
    return [...this.senders].map((sender) => sender.refusal?.() ?? null).filter((text): text is string => !!text);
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
    if (this.mapFlush) await this.mapFlush().catch(() => undefined);
  }
}
