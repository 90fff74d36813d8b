// Turns edits into text pushes: 800 ms after the last change, or at once on
// a flush and when the editor goes away. A push that fails leaves the editor
// marked changed, so the next flush sends the text again.
import type { Editor } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import type { RichDoc } from './richDoc';
import { storedFormOf } from './storedForm';

export const PUSH_DELAY_MS = 800;
/** The page's own count of the text shows this long after the last key, before the push. */
export const COUNT_DELAY_MS = 250;

/**
 * The words of the editing document, counted as the stored form counts them
 * (blocks and hard breaks separate words, pictures and scene breaks count
 * nothing). Each block is converted once and kept with its node, so the push
 * that follows converts nothing the count already did.
 */
export function countWordsInEditor(doc: PmNode): number {
  return storedFormOf(doc).words;
}

export type ContentChanged = (content: RichDoc, words: number) => Promise<unknown> | void;

export class ContentPusher {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private countTimer: ReturnType<typeof setTimeout> | null = null;
  private changed = false;
  /** Hears the page's own count of the text shortly after typing pauses. */
  onCounted: ((words: number) => void) | null = null;
  /** A document that could not be built is shown, never pushed. */
  disabled = false;

  constructor(
    private readonly editor: () => Editor | null,
    private readonly onContentChanged: () => ContentChanged | undefined,
  ) {}

  get hasChanges(): boolean {
    return this.changed;
  }

  schedulePush(): void {
    if (this.disabled) return;
    this.changed = true;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.pushNow(), PUSH_DELAY_MS);
    if (!this.onCounted) return;
    if (this.countTimer !== null) clearTimeout(this.countTimer);
    this.countTimer = setTimeout(() => {
      this.countTimer = null;
      const editor = this.editor();
      if (editor) this.onCounted?.(countWordsInEditor(editor.state.doc));
    }, COUNT_DELAY_MS);
  }

  /** Sends the text now when it changed; resolves when the push has settled. */
  pushNow(): Promise<void> {
    if (this.timer !== null) clearTimeout(this.timer);
    if (this.countTimer !== null) clearTimeout(this.countTimer);
    this.timer = this.countTimer = null;
    const editor = this.editor();
    const send = this.onContentChanged();
    if (!editor || !this.changed || this.disabled || !send) return Promise.resolve();
    this.changed = false;
    const { content, words } = storedFormOf(editor.state.doc);
    const failed = () => {
      this.changed = true;
    };
    try {
      return Promise.resolve(send(content, words)).then(() => undefined, failed);
    } catch {
      failed();
      return Promise.resolve();
    }
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    if (this.countTimer !== null) clearTimeout(this.countTimer);
    this.timer = this.countTimer = null;
  }
}
