// Typewriter scrolling: keeps the caret's line in the middle of the nearest
// scrolling container, except just after a mouse press in the editor, so a
// click does not move the text under the pointer.
import type { Editor } from '@tiptap/core';
import { scrollerOf } from './scroller';

const AFTER_PRESS_MS = 400;

export class TypewriterScroll {
  enabled = false;
  private lastPress = -Infinity;
  private frame = 0;

  constructor(private readonly editor: Editor) {}

  notePress(): void {
    this.lastPress = performance.now();
  }

  /** A step on the next frame. */
  schedule(): void {
    if (!this.enabled || this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.step();
    });
  }

  step(): void {
    const { editor } = this;
    if (!this.enabled || editor.isDestroyed || !editor.isFocused) return;
    if (performance.now() - this.lastPress < AFTER_PRESS_MS) return;
    const container = scrollerOf(editor.view.dom);
    if (!container) return;
    const caret = editor.view.coordsAtPos(editor.state.selection.head);
    const box = container.getBoundingClientRect();
    const distance = (caret.top + caret.bottom) / 2 - (box.top + box.height / 2);
    if (Math.abs(distance) > 1) container.scrollTop += distance;
  }

  destroy(): void {
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
  }
}
