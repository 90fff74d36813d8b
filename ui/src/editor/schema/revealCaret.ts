// Keeps the caret in view after a change that asks for it (every typed
// key does). The toolkit's own way measures every box from the caret up to
// the page; here only the caret and the one container that scrolls the
// text are measured. It runs in the key's own task, right after the editor
// has put the caret back (which has laid the page out already), so it adds
// no layout and no work to the frame that draws the key.
import { Extension } from '@tiptap/core';
import { NodeSelection, Plugin, PluginKey } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { scrollerOf } from '../scroller';

const MARGIN = 5;

interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

function caretBox(view: EditorView): Box | null {
  const { selection } = view.state;
  if (selection instanceof NodeSelection) {
    const target = view.nodeDOM(selection.from);
    return target instanceof Element ? target.getBoundingClientRect() : null;
  }
  return view.coordsAtPos(selection.head, 1);
}

/** How far a container must scroll, down and right, to show the box with a margin. */
export function revealOffset(box: Box, within: Box): { down: number; right: number } {
  let down = 0;
  if (box.top < within.top) down = box.top - within.top - MARGIN;
  else if (box.bottom > within.bottom) {
    down = box.bottom - box.top > within.bottom - within.top ? box.top - within.top - MARGIN : box.bottom - within.bottom + MARGIN;
  }
  let right = 0;
  if (box.left < within.left) right = box.left - within.left - MARGIN;
  else if (box.right > within.right) right = box.right - within.right + MARGIN;
  return { down, right };
}

export function revealCaret(view: EditorView): void {
  if (view.isDestroyed || !view.dom.isConnected) return;
  const box = caretBox(view);
  // A caret without a box (the text not shown) needs no scrolling.
  if (!box || (box.top === 0 && box.bottom === 0 && box.left === 0)) return;
  const scroller = scrollerOf(view.dom);
  if (!scroller) {
    const { down, right } = revealOffset(box, { top: 0, left: 0, bottom: window.innerHeight, right: window.innerWidth });
    if (down || right) window.scrollBy(right, down);
    return;
  }
  const { down, right } = revealOffset(box, scroller.getBoundingClientRect());
  if (down) scroller.scrollTop += down;
  if (right) scroller.scrollLeft += right;
}

export const RevealCaret = Extension.create({
  name: 'wmRevealCaret',
  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: new PluginKey('wmRevealCaret'),
        props: {
          handleScrollToSelection(view) {
            revealCaret(view);
            return true;
          },
        },
      }),
    ];
  },
});
