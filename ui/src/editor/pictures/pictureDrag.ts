// Dragging a picture with the mouse: the shared part (the 4 px threshold,
// scrolling at the edges, Escape, release) and the two moves: a free
// picture follows the pointer and is anchored to the block at its height;
// any other picture goes to a place in the text shown by a marker, as one
// edit that takes it out of its old place.
import type { Node as PmNode } from '@tiptap/pm/model';
import { NodeSelection, type EditorState, type Transaction } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import type { TextImage } from '../richDoc';
import { scrollerOf } from '../scroller';
import { checkPictureRecord, clamp, isFloating, layoutOf, round4, type PictureAlign } from './pictureRecord';

const THRESHOLD = 4;
const EDGE = 48;
const MAX_SCROLL_STEP = 14;
const GHOST_WIDTH = 220;

/** Each drawn picture's press, for presses that reach it through the text above it. */
export const presses = new WeakMap<Element, (event: MouseEvent, corner?: string) => void>();

/** Hands a press to the picture drawn by element; false when it draws none. */
export function pressPicture(element: Element, event: MouseEvent, corner?: string): boolean {
  const press = presses.get(element);
  press?.(event, corner);
  return !!press;
}

let dragging = false;
/** Whether a picture is being dragged (wrap alignment waits meanwhile). */
export const pictureDragging = () => dragging;

export interface DragSteps {
  move(x: number, y: number): void;
  commit(): void;
  cancel(): void;
}

/** Follows the pointer from a press until release (commit) or Escape (cancel); nothing before 4 px. */
export function startDrag(press: MouseEvent, scroller: HTMLElement | null, steps: DragSteps): void {
  const start = { x: press.clientX, y: press.clientY };
  const last = { ...start };
  let started = false;
  let frame = 0;
  const scroll = () => {
    frame = requestAnimationFrame(scroll);
    if (!scroller) return;
    const box = scroller.getBoundingClientRect();
    const into = last.y < box.top + EDGE ? last.y - (box.top + EDGE) : last.y > box.bottom - EDGE ? last.y - (box.bottom - EDGE) : 0;
    if (!into) return;
    const before = scroller.scrollTop;
    scroller.scrollTop += Math.sign(into) * Math.min(MAX_SCROLL_STEP, Math.ceil(Math.abs(into) / 4));
    if (scroller.scrollTop !== before) steps.move(last.x, last.y);
  };
  const finish = (commit: boolean) => {
    window.removeEventListener('mousemove', onMove, true);
    window.removeEventListener('mouseup', onUp, true);
    window.removeEventListener('keydown', onKey, true);
    cancelAnimationFrame(frame);
    document.body.classList.remove('dragging-picture');
    dragging = false;
    if (!started) return;
    if (commit) steps.commit();
    else steps.cancel();
  };
  const onMove = (event: MouseEvent) => {
    if (!(event.buttons & 1)) return finish(true);
    last.x = event.clientX;
    last.y = event.clientY;
    if (!started) {
      if (Math.hypot(last.x - start.x, last.y - start.y) < THRESHOLD) return;
      started = true;
      dragging = true;
      document.body.classList.add('dragging-picture');
      frame = requestAnimationFrame(scroll);
    }
    steps.move(last.x, last.y);
  };
  const onUp = () => finish(true);
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    finish(false);
  };
  window.addEventListener('mousemove', onMove, true);
  window.addEventListener('mouseup', onUp, true);
  window.addEventListener('keydown', onKey, true);
}

const isFloatingNode = (node: PmNode) => node.type.name === 'textImage' && isFloating(node.attrs.image?.layout);

interface TopBlock {
  index: number;
  pos: number;
  node: PmNode;
  box: DOMRect;
  element: HTMLElement;
}

/** The top-level blocks as drawn, floating pictures and the one left out not counted. */
function topBlocks(view: EditorView, skip = -1): TopBlock[] {
  const out: TopBlock[] = [];
  view.state.doc.forEach((node, pos, index) => {
    if (index === skip || isFloatingNode(node)) return;
    const element = view.nodeDOM(pos);
    if (element instanceof HTMLElement) out.push({ index, pos, node, box: element.getBoundingClientRect(), element });
  });
  return out;
}

/** The block at a height: the last whose top is above it, else the first. */
function blockAt(blocks: TopBlock[], y: number): TopBlock | undefined {
  let found = blocks[0];
  for (const block of blocks) if (block.box.top < y) found = block;
  return found;
}

/** The next block after index that is not a floating picture, or the document's end. */
function nextSolid(doc: PmNode, index: number): number {
  let k = index + 1;
  while (k < doc.childCount && isFloatingNode(doc.child(k))) k++;
  return k;
}

function posOfIndex(doc: PmNode, index: number): number {
  let pos = 0;
  for (let k = 0; k < index; k++) pos += doc.child(k).nodeSize;
  return pos;
}

/** Takes the picture at pos out and puts it (with its new record) at target, one edit; null when neither changes. */
export function movePicture(state: EditorState, pos: number, target: number, image: TextImage): Transaction | null {
  const node = state.doc.nodeAt(pos);
  if (!node || (node.type.name !== 'textImage' && node.type.name !== 'inlineImage')) return null;
  const record = checkPictureRecord(image, node.type.name === 'inlineImage');
  if (!record) return null;
  const samePlace = target === pos || target === pos + node.nodeSize;
  const sameRecord = JSON.stringify(record) === JSON.stringify(node.attrs.image);
  if (samePlace && sameRecord) return null;
  const tr = state.tr;
  let at = pos;
  if (samePlace) tr.setNodeMarkup(pos, undefined, { image: record });
  else {
    tr.delete(pos, pos + node.nodeSize);
    at = tr.mapping.map(target);
    tr.insert(at, node.type.create({ image: record }));
    const placed = tr.doc.nodeAt(at)!;
    if (node.isBlock && at + placed.nodeSize === tr.doc.content.size) tr.insert(at + placed.nodeSize, state.schema.nodes.paragraph.create());
  }
  return tr.setSelection(NodeSelection.create(tr.doc, at));
}

export interface MoveContext {
  view: EditorView;
  dom: HTMLElement;
  getPos: () => number | undefined;
  image: () => TextImage;
  inline: boolean;
  /** Draws the picture at a record without storing it (the free move's preview). */
  preview: (image: TextImage | null) => void;
}

/** "behind" and "front": the frame follows the pointer; on release x and y are stored against the block at its height. */
export function freeMove(press: MouseEvent, ctx: MoveContext): void {
  const { view, dom } = ctx;
  const frame = dom.querySelector('.text-image-frame') as HTMLElement;
  const startBox = frame.getBoundingClientRect();
  const grab = { x: press.clientX - startBox.left, y: press.clientY - startBox.top };
  const text = view.dom as HTMLElement;
  const page = (text.closest('.rt-editor-content') as HTMLElement | null) ?? text;
  let place: { left: number; top: number } | null = null;
  startDrag(press, scrollerOf(text), {
    move(x, y) {
      const textBox = text.getBoundingClientRect();
      const pageBox = page.getBoundingClientRect();
      const blocks = topBlocks(view);
      const end = blocks.length ? blocks[blocks.length - 1].box.bottom : textBox.bottom;
      place = {
        left: clamp(x - grab.x, pageBox.left, Math.max(pageBox.left, pageBox.right - startBox.width)),
        top: clamp(y - grab.y, pageBox.top, Math.max(pageBox.top, end)),
      };
      const anchor = dom.getBoundingClientRect();
      const width = textBox.width || 1;
      ctx.preview({ ...ctx.image(), x: (place.left - textBox.left) / width, y: (place.top - anchor.top) / width });
    },
    cancel() {
      ctx.preview(null);
    },
    commit() {
      const pos = ctx.getPos();
      if (pos === undefined || !place) return ctx.preview(null);
      const { doc } = view.state;
      const own = doc.resolve(pos).index(0);
      const blocks = topBlocks(view);
      const anchor = blockAt(blocks, place.top);
      const textBox = text.getBoundingClientRect();
      const width = textBox.width || 1;
      let anchorTop = textBox.top;
      let target = pos;
      if (anchor) {
        const already = nextSolid(doc, own) === anchor.index;
        const before = blocks[blocks.indexOf(anchor) - 1];
        if (already) anchorTop = dom.getBoundingClientRect().top;
        else if (before) anchorTop = before.box.bottom + (parseFloat(getComputedStyle(before.element).marginBottom) || 0);
        target = already ? pos : anchor.pos;
      }
      const image = { ...ctx.image(), x: round4((place.left - textBox.left) / width), y: round4((place.top - anchorTop) / width) };
      const tr = movePicture(view.state, pos, target, image);
      ctx.preview(null);
      if (tr) view.dispatch(tr);
    },
  });
}

interface TextTarget {
  pos: number;
  image: TextImage;
  marker: { left: number; top: number; width: number; height: number };
}

function alignOf(image: TextImage, layout: string): PictureAlign {
  if (layout === 'wrap') return image.align === 'right' ? 'right' : 'left';
  return image.align ?? 'center';
}

/** The alignment whose centre is nearest to where the pointer would put the picture's centre; a change only when clearly nearer. */
export function followAlign(current: PictureAlign, choices: readonly PictureAlign[], centre: number, pictureWidth: number, textLeft: number, textWidth: number): PictureAlign {
  const centreOf = (align: PictureAlign) =>
    align === 'left' ? textLeft + pictureWidth / 2 : align === 'right' ? textLeft + textWidth - pictureWidth / 2 : textLeft + textWidth / 2;
  let best = current;
  for (const align of choices) if (Math.abs(centreOf(align) - centre) < Math.abs(centreOf(best) - centre)) best = align;
  return Math.abs(centreOf(current) - centre) - Math.abs(centreOf(best) - centre) > 0.02 * textWidth ? best : current;
}

/** The other layouts: a small copy follows the pointer, a marker shows where the picture will go. */
export function textMove(press: MouseEvent, ctx: MoveContext): void {
  const { view, dom, inline } = ctx;
  const text = view.dom as HTMLElement;
  const scroller = scrollerOf(text);
  const frameBox = (dom.querySelector('.text-image-frame') as HTMLElement).getBoundingClientRect();
  const startCentre = frameBox.left + frameBox.width / 2;
  const img = dom.querySelector('img');
  const ghost = document.createElement('div');
  ghost.className = 'text-image-ghost';
  if (img?.src) {
    const copy = document.createElement('img');
    copy.src = img.src;
    copy.alt = '';
    ghost.append(copy);
  }
  ghost.style.width = `${Math.min(GHOST_WIDTH, frameBox.width)}px`;
  ghost.style.aspectRatio = String(ctx.image().ratio || 1);
  const marker = document.createElement('div');
  marker.className = 'text-image-marker';
  let target: TextTarget | null = null;

  const findTarget = (x: number, y: number): TextTarget | null => {
    const pos = ctx.getPos();
    if (pos === undefined) return null;
    const image = ctx.image();
    const { state } = view;
    if (inline) {
      const at = view.posAtCoords({ left: x, top: y });
      if (!at) return null;
      const $at = state.doc.resolve(at.pos);
      if (!$at.parent.isTextblock || !$at.parent.canReplaceWith($at.index(), $at.index(), state.schema.nodes.inlineImage)) return null;
      const caret = view.coordsAtPos(at.pos);
      return { pos: at.pos, image, marker: { left: caret.left - 1, top: caret.top, width: 2, height: caret.bottom - caret.top } };
    }
    const layout = layoutOf(image, false);
    const textBox = text.getBoundingClientRect();
    const own = state.doc.resolve(pos).index(0);
    const next = { ...image };
    let align = alignOf(image, layout);
    if (layout !== 'page') {
      const choices: PictureAlign[] = layout === 'wrap' ? ['left', 'right'] : ['left', 'center', 'right'];
      align = followAlign(align, choices, startCentre + x - press.clientX, frameBox.width, textBox.left, textBox.width);
      if (align !== alignOf(image, layout)) next.align = align;
    }
    const pictureWidth = layout === 'page' ? (text.closest('.rt-editor-content') ?? text).getBoundingClientRect().width : frameBox.width;
    const pageLeft = layout === 'page' ? (text.closest('.rt-editor-content') ?? text).getBoundingClientRect().left : textBox.left;
    const inset = align === 'left' || layout === 'page' ? 0 : align === 'right' ? textBox.width - pictureWidth : (textBox.width - pictureWidth) / 2;
    const bar = (top: number) => ({ left: pageLeft + inset, top: top - 1.5, width: pictureWidth, height: 3 });
    const blocks = topBlocks(view, own);
    if (layout === 'wrap') {
      const block = blockAt(blocks, y);
      if (!block) return null;
      // Already floating before this block: only the record may change.
      const stays = nextSolid(state.doc, own) === block.index;
      return { pos: stays ? pos : block.pos, image: next, marker: bar(block.box.top) };
    }
    // The gap whose middle is nearest: before each block (and its floating pictures) or the text's end.
    let best: { pos: number; y: number } | null = null;
    for (let k = 0; k <= blocks.length; k++) {
      const middle = k === 0 ? (blocks[0]?.box.top ?? textBox.top) : k === blocks.length ? blocks[k - 1].box.bottom : (blocks[k - 1].box.bottom + blocks[k].box.top) / 2;
      let at = k < blocks.length ? blocks[k].pos : state.doc.content.size;
      if (k < blocks.length) {
        let index = blocks[k].index;
        while (index > 0 && index - 1 !== own && isFloatingNode(state.doc.child(index - 1))) index--;
        at = posOfIndex(state.doc, index);
      }
      if (!best || Math.abs(middle - y) < Math.abs(best.y - y)) best = { pos: at, y: middle };
    }
    return best && { pos: best.pos, image: next, marker: bar(best.y) };
  };

  const show = (x: number, y: number) => {
    ghost.style.left = `${x + 12}px`;
    ghost.style.top = `${y + 12}px`;
    target = findTarget(x, y);
    const visible = scroller?.getBoundingClientRect() ?? new DOMRect(0, 0, window.innerWidth, window.innerHeight);
    if (target && (target.marker.top + target.marker.height < visible.top || target.marker.top > visible.bottom)) target = null;
    marker.hidden = !target;
    if (target) {
      marker.style.left = `${target.marker.left}px`;
      marker.style.top = `${target.marker.top}px`;
      marker.style.width = `${target.marker.width}px`;
      marker.style.height = `${target.marker.height}px`;
    }
  };
  const end = () => {
    ghost.remove();
    marker.remove();
    dom.classList.remove('moving');
  };
  startDrag(press, scroller, {
    move(x, y) {
      if (!ghost.isConnected) {
        document.body.append(ghost, marker);
        dom.classList.add('moving');
      }
      show(x, y);
    },
    cancel: end,
    commit() {
      end();
      const pos = ctx.getPos();
      if (!target || pos === undefined) return;
      const tr = movePicture(view.state, pos, target.pos, target.image);
      if (tr) view.dispatch(tr.scrollIntoView());
    },
  });
}
