// Turns edits into text pushes: 800 ms after the last change, or at once on
// a flush and when the editor goes away. A push that fails leaves the editor
// marked changed, so the next flush sends the text again.
import type { Editor } from '@tiptap/core';
import { countWordsInBlocks, editorDocToBlocks, type EditorNode } from './convert';
import type { RichDoc } from './richDoc';

export const PUSH_DELAY_MS = 800;

export type ContentChanged = (content: RichDoc, words: number) => Promise<unknown> | void;

export class ContentPusher {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private changed = false;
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
  }

  /** Sends the text now when it changed; resolves when the push has settled. */
  pushNow(): Promise<void> {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const editor = this.editor();
    const send = this.onContentChanged();
    if (!editor || !this.changed || this.disabled || !send) return Promise.resolve();
    this.changed = false;
    const content = editorDocToBlocks(editor.getJSON() as EditorNode);
    const failed = () => {
      this.changed = true;
    };
    try {
      return Promise.resolve(send(content, countWordsInBlocks(content))).then(() => undefined, failed);
    } catch {
      failed();
      return Promise.resolve();
    }
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
