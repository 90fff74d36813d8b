// How a picture in the text is drawn from its record: the element carries
// its layout, alignment and fit as attributes and its sizes as CSS
// variables (set on the style object: the page's policy refuses style
// attributes). Corner handles resize it; a press selects it and drags it
// (pictureDrag.ts).
import type { Editor } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { NodeSelection } from '@tiptap/pm/state';
import { translate } from '../../i18n/i18n';
import { finiteNumber } from '../safeValues';
import type { TextImage } from '../richDoc';
import { loadedPicture, pictureData } from './pictureCache';
import { updatePicture } from './pictureEditing';
import { scrollerOf } from '../scroller';
import { freeMove, presses, startDrag, textMove, type MoveContext } from './pictureDrag';
import { clamp, layoutOf, maxWidth, PICTURE_MIN_WIDTH, round4 } from './pictureRecord';


const ALIGNS = ['left', 'center', 'right'];
const SNAPS = [1 / 4, 1 / 3, 1 / 2, 2 / 3, 3 / 4, 1];
const CORNERS = ['nw', 'ne', 'sw', 'se'] as const;

/** The width after a corner drag of `delta` px (outward), snapped and kept in range. */
export function resizedWidth(width: number, delta: number, textWidth: number, max: number): number {
  let next = width + delta / textWidth;
  const snap = SNAPS.find((s) => Math.abs(next - s) <= 0.012);
  if (snap !== undefined) next = snap;
  return round4(clamp(next, PICTURE_MIN_WIDTH, max));
}

function recordOf(node: PmNode): Record<string, unknown> {
  const image = node.attrs.image;
  return typeof image === 'object' && image !== null ? (image as Record<string, unknown>) : {};
}

export function pictureNodeView(props: { node: PmNode; editor: Editor; getPos: () => number | undefined }, inline: boolean) {
  let node = props.node;
  const { editor } = props;
  const dom: HTMLElement = document.createElement(inline ? 'span' : 'div');
  dom.className = 'text-image';
  dom.contentEditable = 'false';
  const frame = document.createElement('span');
  frame.className = 'text-image-frame';
  const img = document.createElement('img');
  img.alt = '';
  img.draggable = false;
  const note = document.createElement('span');
  note.className = 'text-image-note';
  note.textContent = translate('This picture is not in the project file.');
  const tools = document.createElement('span');
  tools.className = 'text-image-tools';
  const badge = document.createElement('span');
  badge.className = 'text-image-badge';
  const grip = document.createElement('span');
  grip.className = 'text-image-grip';
  grip.title = translate('Drag to move');
  const corners = CORNERS.map((corner) => {
    const handle = document.createElement('span');
    handle.className = `text-image-corner ${corner}`;
    handle.dataset.corner = corner;
    return handle;
  });
  tools.append(...corners, grip, badge);
  frame.append(img, note, tools);
  dom.append(frame);

  let shownId: string | null = null;
  const show = (image: Record<string, unknown>, width = finiteNumber(image.width) ?? 1) => {
    const layout = layoutOf(image as unknown as TextImage, inline);
    dom.dataset.layout = layout;
    dom.dataset.align = typeof image.align === 'string' && ALIGNS.includes(image.align) ? image.align : 'center';
    dom.dataset.fit = image.whole === true ? 'whole' : 'fill';
    dom.style.setProperty('--w', String(clamp(width, PICTURE_MIN_WIDTH, maxWidth(layout))));
    dom.style.setProperty('--x', String(finiteNumber(image.x) ?? 0));
    dom.style.setProperty('--y', String(finiteNumber(image.y) ?? 0));
    const ratio = finiteNumber(image.ratio);
    dom.style.setProperty('--ratio', String(ratio !== null && ratio > 0 ? ratio : 1));
    const opacity = finiteNumber(image.opacity);
    img.style.opacity = String(opacity === null ? 1 : clamp(opacity, PICTURE_MIN_WIDTH, 1));
    const id = typeof image.id === 'string' ? image.id : null;
    if (id === shownId) return;
    shownId = id;
    if (!id) {
      dom.dataset.state = 'missing';
      return;
    }
    const ready = loadedPicture(id);
    if (ready) {
      img.src = ready;
      delete dom.dataset.state;
      return;
    }
    dom.dataset.state = 'loading';
    pictureData(id).then(
      (url) => {
        if (shownId !== id) return;
        if (url.startsWith('data:image/')) {
          img.src = url;
          delete dom.dataset.state;
        } else dom.dataset.state = 'missing';
      },
      () => {
        if (shownId === id) dom.dataset.state = 'missing';
      },
    );
  };
  show(recordOf(node));

  const select = () => {
    const pos = props.getPos();
    if (pos === undefined || !editor.isEditable) return null;
    const sel = editor.state.selection;
    if (!(sel instanceof NodeSelection && sel.from === pos)) editor.view.dispatch(editor.state.tr.setSelection(NodeSelection.create(editor.state.doc, pos)));
    editor.view.focus();
    return pos;
  };

  const resize = (event: MouseEvent, corner: string) => {
    const pos = select();
    if (pos === null) return;
    const image = recordOf(node) as unknown as TextImage;
    const layout = layoutOf(image, inline);
    const textWidth = (editor.view.dom as HTMLElement).clientWidth || 1;
    const left = corner.endsWith('w');
    const up = corner.startsWith('n');
    const free = layout === 'behind' || layout === 'front';
    const pageRoom = (editor.view.dom as HTMLElement).getBoundingClientRect();
    const host = (editor.view.dom.closest('.rt-editor-content') as HTMLElement | null)?.getBoundingClientRect() ?? pageRoom;
    const max = free
      ? left
        ? (image.x ?? 0) + image.width + (pageRoom.left - host.left) / textWidth
        : 1 + (host.right - pageRoom.right) / textWidth - (image.x ?? 0)
      : maxWidth(layout);
    let next = image.width;
    const end = () => {
      dom.classList.remove('resizing');
      show(recordOf(node));
    };
    startDrag(event, scrollerOf(editor.view.dom), {
      move(x, y) {
        const dx = (x - event.clientX) * (left ? -1 : 1);
        const dy = (y - event.clientY) * (up ? -1 : 1) * image.ratio;
        let delta = Math.abs(dx) > Math.abs(dy) ? dx : dy;
        if (layout === 'line' && (image.align ?? 'center') === 'center') delta *= 2;
        next = resizedWidth(image.width, delta, textWidth, max);
        dom.classList.add('resizing');
        badge.textContent = `${Math.round(next * 100)} %`;
        show(image as unknown as Record<string, unknown>, next);
      },
      cancel: end,
      commit() {
        end();
        if (next === image.width) return;
        const change = next - image.width;
        const record: TextImage = { ...image, width: next };
        if (free && left) record.x = round4((image.x ?? 0) - change);
        if (free && up) record.y = round4((image.y ?? 0) - change / image.ratio);
        const tr = updatePicture(editor.state, pos, record);
        if (tr) editor.view.dispatch(tr);
      },
    });
  };

  const moveContext: MoveContext = {
    view: editor.view,
    dom,
    getPos: props.getPos,
    inline,
    image: () => recordOf(node) as unknown as TextImage,
    preview: (image) => show((image ?? recordOf(node)) as unknown as Record<string, unknown>),
  };

  /** A press on the picture, a corner or the grip: select it, then a resize or a move. */
  const press = (event: MouseEvent, corner?: string) => {
    if (!editor.isEditable || (event.button !== 0 && event.button !== 2)) return;
    event.preventDefault();
    event.stopPropagation();
    if (corner && event.button === 0) return resize(event, corner);
    if (select() === null || event.button !== 0) return;
    const layout = layoutOf(recordOf(node) as unknown as TextImage, inline);
    if (layout === 'behind' || layout === 'front') freeMove(event, moveContext);
    else textMove(event, moveContext);
  };
  presses.set(dom, press);
  dom.addEventListener('mousedown', (event) => press(event, (event.target as HTMLElement).dataset?.corner));

  return {
    dom,
    update(next: PmNode) {
      if (next.type !== node.type) return false;
      node = next;
      show(recordOf(node));
      return true;
    },
    selectNode() {
      dom.classList.add('selected');
    },
    deselectNode() {
      dom.classList.remove('selected');
    },
    stopEvent: (event: Event) => event.type.startsWith('mouse') || event.type.startsWith('drag'),
    ignoreMutation: () => true,
    destroy() {
      presses.delete(dom);
    },
  };
}
