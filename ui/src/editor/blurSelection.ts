// The browser tells of a selection change a moment after it is made, and
// the editor only reads the selection while it has the focus. A selection
// made with the keyboard (Shift+Home) right before the focus moves away (to
// the format bar's colour pop-up) would be dropped, and the colour would go
// to the old caret. On blur the selection the browser shows is taken in.
import { TextSelection } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';

export function keepSelectionOnBlur(view: EditorView): void {
  const current = view.state.selection;
  if (!(current instanceof TextSelection) || view.composing) return;
  const dom = view.dom.ownerDocument.getSelection();
  if (!dom || !dom.anchorNode || !dom.focusNode || !view.dom.contains(dom.anchorNode) || !view.dom.contains(dom.focusNode)) return;
  let anchor: number;
  let head: number;
  try {
    anchor = view.posAtDOM(dom.anchorNode, dom.anchorOffset);
    head = view.posAtDOM(dom.focusNode, dom.focusOffset);
  } catch {
    return;
  }
  if (anchor === current.anchor && head === current.head) return;
  const next = TextSelection.between(view.state.doc.resolve(anchor), view.state.doc.resolve(head));
  if (next.eq(current)) return;
  view.dispatch(view.state.tr.setSelection(next));
}
