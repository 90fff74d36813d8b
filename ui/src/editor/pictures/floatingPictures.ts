// Floating pictures take no line of their own, so the caret and the mouse
// pass them: arrow keys jump over them into the next block, and a press on
// a picture behind the text reaches the text unless it falls clear of the
// letters there (or Alt is held).
import type { Node as PmNode } from '@tiptap/pm/model';
import { NodeSelection, TextSelection, type Transaction } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { isFloating } from './pictureRecord';
import { pressPicture } from './pictureDrag';

const isFloatingNode = (node: PmNode) => node.type.name === 'textImage' && isFloating(node.attrs.image?.layout);

const ARROWS: Record<string, { forward: boolean; vertical: boolean }> = {
  ArrowLeft: { forward: false, vertical: false },
  ArrowRight: { forward: true, vertical: false },
  ArrowUp: { forward: false, vertical: true },
  ArrowDown: { forward: true, vertical: true },
};

/**
 * An arrow key at the end of a top-level text block, with floating pictures
 * between it and the next block that way: the caret goes into that block
 * (Up and Down keep its horizontal place where the target line has it).
 */
export function arrowAcrossFloating(view: EditorView, key: string): Transaction | null {
  const arrow = ARROWS[key];
  const { state } = view;
  const { selection, doc } = state;
  if (!arrow || !selection.empty) return null;
  const $at = selection.$from;
  if ($at.depth !== 1 || !$at.parent.isTextblock) return null;
  const atEnd = arrow.vertical
    ? view.endOfTextblock(arrow.forward ? 'down' : 'up')
    : arrow.forward
      ? $at.parentOffset === $at.parent.content.size
      : $at.parentOffset === 0;
  if (!atEnd) return null;
  const step = arrow.forward ? 1 : -1;
  let index = $at.index(0) + step;
  while (index >= 0 && index < doc.childCount && isFloatingNode(doc.child(index))) index += step;
  if (index === $at.index(0) + step || index < 0 || index >= doc.childCount) return null;
  let start = 0;
  for (let k = 0; k < index; k++) start += doc.child(k).nodeSize;
  const target = doc.child(index);
  if (!target.isTextblock) return target.type.spec.selectable === false ? null : state.tr.setSelection(NodeSelection.create(doc, start)).scrollIntoView();
  const first = start + 1;
  const last = start + 1 + target.content.size;
  let pos = arrow.forward ? first : last;
  if (arrow.vertical) {
    const x = view.coordsAtPos(selection.from).left;
    const line = view.coordsAtPos(arrow.forward ? first : last);
    const found = view.posAtCoords({ left: x, top: (line.top + line.bottom) / 2 });
    if (found && found.pos >= first && found.pos <= last) pos = found.pos;
  }
  return state.tr.setSelection(TextSelection.create(doc, pos)).scrollIntoView();
}

/** Whether the point lies on one of the two characters at it (2 px beside, half a line above or below). */
export function overLetter(view: EditorView, x: number, y: number): boolean {
  const found = view.posAtCoords({ left: x, top: y });
  if (!found) return false;
  const { doc } = view.state;
  for (const from of [found.pos - 1, found.pos]) {
    if (from < 0 || from + 1 > doc.content.size) continue;
    const $from = doc.resolve(from);
    if (!$from.parent.isTextblock || $from.parentOffset >= $from.parent.content.size) continue;
    if (!/\S/.test(doc.textBetween(from, from + 1, '', ''))) continue;
    const a = view.coordsAtPos(from, 1);
    const b = view.coordsAtPos(from + 1, -1);
    if (Math.abs(a.top - b.top) > 1) continue; // the character ends a line: its box is not one rectangle
    const half = (a.bottom - a.top) / 2;
    if (x >= Math.min(a.left, b.left) - 2 && x <= Math.max(a.left, b.left) + 2 && y >= a.top - half && y <= a.bottom + half) return true;
  }
  return false;
}

/** A left press over a picture behind the text: grabs it when Alt is held or no letter is there; true when it did. */
export function pressBehind(view: EditorView, event: MouseEvent): boolean {
  if (event.button !== 0 || event.shiftKey || !view.editable) return false;
  for (const element of document.elementsFromPoint(event.clientX, event.clientY)) {
    const picture = element.closest('.text-image[data-layout="behind"]');
    if (!picture || !view.dom.contains(picture)) continue;
    const corner = (element as HTMLElement).dataset?.corner;
    const handle = !!corner || element.classList.contains('text-image-grip');
    if (!handle && !event.altKey && overLetter(view, event.clientX, event.clientY)) return false;
    return pressPicture(picture, event, corner);
  }
  return false;
}
