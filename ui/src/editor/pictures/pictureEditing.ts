// Editing around pictures: inserting, changing the layout, aligning and
// deleting them, the keys, paste and drop, the wrap alignment, and one
// PictureInsertion per editor that prepares and stores picture files.
// Every record that enters the document passes checkPictureRecord first.
import { Extension, type Editor } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { NodeSelection, Plugin, PluginKey, TextSelection, type EditorState, type Transaction } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { textImageApi } from '../../api/api';
import { translate } from '../../i18n/i18n';
import type { TextImage } from '../richDoc';
import { touchedRanges } from '../aids/textBlocks';
import { rememberPicture } from './pictureCache';
import {
  checkPictureRecord,
  clamp,
  isFloating,
  layoutOf,
  PICTURE_MAX_WRAP_WIDTH,
  PICTURE_MIN_WIDTH,
  round4,
  type PictureAlign,
  type PictureLayout,
} from './pictureRecord';
import { arrowAcrossFloating, pressBehind } from './floatingPictures';
import { declaredType, PictureError, preparePicture } from './preparePicture';
import { wrapAlignPlugin } from './wrapAlign';

export interface SelectedPicture {
  pos: number;
  image: TextImage;
  layout: PictureLayout;
}

const isPictureNode = (node: PmNode | null | undefined) => node?.type.name === 'textImage' || node?.type.name === 'inlineImage';
const isFloatingNode = (node: PmNode | null | undefined) => node?.type.name === 'textImage' && isFloating(node.attrs.image?.layout);

export function selectedPicture(state: EditorState): SelectedPicture | null {
  const sel = state.selection;
  if (!(sel instanceof NodeSelection) || !isPictureNode(sel.node)) return null;
  const inline = sel.node.type.name === 'inlineImage';
  return { pos: sel.from, image: sel.node.attrs.image as TextImage, layout: layoutOf(sel.node.attrs.image, inline) };
}

function selectNode(tr: Transaction, pos: number): Transaction {
  return tr.setSelection(NodeSelection.create(tr.doc, pos)).scrollIntoView();
}

/** Adds an empty paragraph after the top-level node at pos when nothing follows it. */
function paragraphAfterIfLast(tr: Transaction, pos: number): void {
  const node = tr.doc.nodeAt(pos);
  if (node && pos + node.nodeSize === tr.doc.content.size) tr.insert(pos + node.nodeSize, tr.doc.type.schema.nodes.paragraph.create());
}

/** Where a block goes before the top-level block at index: also before the floating pictures right before it. */
function beforeFloating(doc: PmNode, index: number): number {
  let i = index;
  while (i > 0 && isFloatingNode(doc.child(i - 1))) i--;
  let pos = 0;
  for (let k = 0; k < i; k++) pos += doc.child(k).nodeSize;
  return pos;
}

function topPos(doc: PmNode, index: number): number {
  let pos = 0;
  for (let k = 0; k < index; k++) pos += doc.child(k).nodeSize;
  return pos;
}

/** Inserts a block picture at the end of the selection and selects it. */
export function insertPicture(state: EditorState, image: TextImage): Transaction | null {
  const record = checkPictureRecord(image, false);
  if (!record) return null;
  const node = state.schema.nodes.textImage.create({ image: record });
  const tr = state.tr;
  const { doc } = state;
  const $to = state.selection.$to;
  const index = Math.min($to.index(0), doc.childCount - 1);
  const block = doc.child(index);
  const blockPos = topPos(doc, index);
  const atomSelected = state.selection instanceof NodeSelection && $to.depth === 0;
  let at: number;
  if (!atomSelected && block.type.name === 'paragraph' && block.content.size === 0 && !(index > 0 && isFloatingNode(doc.child(index - 1)))) {
    tr.replaceWith(blockPos, blockPos + block.nodeSize, node);
    at = blockPos;
  } else if (!atomSelected && block.isTextblock && $to.depth === 1 && $to.parentOffset === 0) {
    at = beforeFloating(doc, index);
    tr.insert(at, node);
  } else {
    at = atomSelected ? state.selection.to : blockPos + block.nodeSize;
    tr.insert(at, node);
  }
  paragraphAfterIfLast(tr, at);
  return selectNode(tr, at);
}

function alignX(align: unknown, width: number): number {
  if (align === 'left') return 0;
  if (align === 'right') return 1 - width;
  return (1 - width) / 2;
}

/** The record for a new block layout (step from one layout to another). */
export function convertRecord(image: TextImage, from: PictureLayout, to: PictureLayout): TextImage {
  const free = from === 'behind' || from === 'front';
  const right = free ? (image.x ?? 0) + image.width / 2 > 0.5 : image.align === 'right';
  const { align: _a, x: _x, y: _y, layout: _l, ...rest } = image;
  const out: TextImage = { ...rest };
  if (to !== 'line') out.layout = to as TextImage['layout'];
  if (to === 'wrap') {
    out.align = right ? 'right' : 'left';
    if (out.width > PICTURE_MAX_WRAP_WIDTH) out.width = 0.5;
  } else if (to === 'behind' || to === 'front') {
    out.x = round4(free ? (image.x ?? 0) : from === 'inline' ? 0 : alignX(image.align, image.width));
    out.y = free ? (image.y ?? 0) : 0;
  }
  if (to !== 'page') delete out.whole;
  return out;
}

function textBlockHoldsText(node: PmNode | null | undefined): boolean {
  return !!node && node.isTextblock && node.content.size > 0;
}

export function changePictureLayout(state: EditorState, picture: SelectedPicture, layout: PictureLayout): Transaction | null {
  if (picture.layout === layout) return null;
  const { doc, schema } = state;
  const tr = state.tr;
  if (layout === 'inline') {
    const { layout: _l, align: _a, x: _x, y: _y, whole: _w, ...kept } = picture.image;
    const image = checkPictureRecord({ ...kept, width: kept.width > 0.5 ? 0.25 : kept.width }, true);
    if (!image) return null;
    const node = schema.nodes.inlineImage.create({ image });
    const $pos = doc.resolve(picture.pos);
    const index = $pos.index(0);
    tr.delete(picture.pos, picture.pos + doc.child(index).nodeSize);
    // The next text block after the place, else the one before, else a new paragraph.
    let next: number | null = null;
    let before: number | null = null;
    tr.doc.forEach((child, offset, i) => {
      if (!child.isTextblock) return;
      if (i >= index && next === null) next = offset;
      if (i < index) before = offset;
    });
    const nextNode = next !== null ? tr.doc.nodeAt(next) : null;
    let at: number;
    if (next !== null && !(nextNode!.content.size === 0 && before !== null)) at = next + 1;
    else if (before !== null) at = before + 1 + tr.doc.nodeAt(before)!.content.size;
    else {
      const place = Math.min(picture.pos, tr.doc.content.size);
      tr.insert(place, schema.nodes.paragraph.create());
      at = place + 1;
    }
    tr.insert(at, node);
    return selectNode(tr, at);
  }
  const image = checkPictureRecord(convertRecord(picture.image, picture.layout, layout), false);
  if (!image) return null;
  if (picture.layout === 'inline') {
    const $pos = doc.resolve(picture.pos);
    const index = $pos.index(0);
    const top = doc.child(index);
    const topStart = topPos(doc, index);
    const node = schema.nodes.textImage.create({ image });
    const alone = $pos.depth === 1 && top.childCount === 1;
    let at: number;
    if (alone && index + 1 < doc.childCount) {
      tr.replaceWith(topStart, topStart + top.nodeSize, node);
      at = topStart;
    } else {
      const atStart = $pos.depth === 1 && $pos.parentOffset === 0;
      tr.delete(picture.pos, picture.pos + 1);
      if (isFloating(layout) || atStart) at = beforeFloating(tr.doc, index);
      else at = topStart + tr.doc.child(index).nodeSize;
      tr.insert(at, node);
    }
    paragraphAfterIfLast(tr, at);
    return selectNode(tr, at);
  }
  tr.setNodeMarkup(picture.pos, undefined, { image });
  if (isFloating(layout)) {
    // With no text after it to float beside, it moves before the block before it.
    const index = doc.resolve(picture.pos).index(0);
    let k = index + 1;
    while (k < doc.childCount && isFloatingNode(doc.child(k))) k++;
    const textAfter = k < doc.childCount && textBlockHoldsText(doc.child(k));
    const previous = index > 0 ? doc.child(index - 1) : null;
    if (!textAfter && textBlockHoldsText(previous)) {
      const node = tr.doc.nodeAt(picture.pos)!;
      tr.delete(picture.pos, picture.pos + node.nodeSize);
      const at = topPos(doc, index - 1);
      tr.insert(at, node);
      return selectNode(tr, at);
    }
  }
  return selectNode(tr, picture.pos);
}

export function alignPicture(state: EditorState, picture: SelectedPicture, align: PictureAlign): Transaction | null {
  const image: TextImage = { ...picture.image };
  if (picture.layout === 'inline') return null;
  if (picture.layout === 'line') image.align = align;
  else if (picture.layout === 'wrap') image.align = align === 'right' ? 'right' : 'left';
  else if (picture.layout === 'behind' || picture.layout === 'front') image.x = round4(alignX(align, image.width));
  else return null;
  return updatePicture(state, picture.pos, image);
}

/** Sets a picture's record, checked; null when the record cannot be stored. */
export function updatePicture(state: EditorState, pos: number, image: TextImage): Transaction | null {
  const node = state.doc.nodeAt(pos);
  if (!isPictureNode(node)) return null;
  const record = checkPictureRecord(image, node!.type.name === 'inlineImage');
  if (!record) return null;
  return selectNode(state.tr.setNodeMarkup(pos, undefined, { image: record }), pos);
}

export function deletePicture(state: EditorState, pos: number): Transaction | null {
  const node = state.doc.nodeAt(pos);
  if (!isPictureNode(node)) return null;
  const tr = state.tr.delete(pos, pos + node!.nodeSize);
  const $at = tr.doc.resolve(Math.min(pos, tr.doc.content.size));
  return tr.setSelection(TextSelection.near($at)).scrollIntoView();
}

/** Puts the cursor just after the selected picture. */
function deselect(view: EditorView): boolean {
  const picture = selectedPicture(view.state);
  if (!picture) return false;
  const node = view.state.doc.nodeAt(picture.pos)!;
  const after = picture.pos + node.nodeSize;
  view.dispatch(view.state.tr.setSelection(TextSelection.near(view.state.doc.resolve(after), 1)));
  return true;
}

function imageFiles(list: FileList | null | undefined): File[] {
  return [...(list ?? [])].filter((f) => declaredType(f) !== null || !f.type);
}

export class PictureInsertion {
  onError: (text: string) => void = () => undefined;

  constructor(private readonly editor: Editor) {}

  get picture(): SelectedPicture | null {
    return this.editor.isEditable ? selectedPicture(this.editor.state) : null;
  }

  private textWidth(): number {
    return (this.editor.view.dom as HTMLElement).clientWidth || 1;
  }

  private async store(file: File): Promise<{ id: string; ratio: number; width: number } | null> {
    try {
      const prepared = await preparePicture(file);
      const id = await textImageApi.addTextImage(prepared.dataUrl);
      rememberPicture(id, prepared.dataUrl);
      return { id, ratio: round4(prepared.width / prepared.height), width: prepared.width };
    } catch (error) {
      if (error instanceof PictureError && error.message === 'too large') {
        this.onError(translate('“{name}” is too large to store, even made smaller.', { name: file.name }));
      } else if (typeof error === 'string') {
        this.onError(error);
      } else {
        this.onError(translate('“{name}” is not a picture that can be shown.', { name: file.name }));
      }
      return null;
    }
  }

  async addFiles(files: File[]): Promise<void> {
    for (const file of files) {
      const stored = await this.store(file);
      if (!stored || this.editor.isDestroyed || !this.editor.isEditable) continue;
      const width = round4(clamp(stored.width / this.textWidth(), PICTURE_MIN_WIDTH, 1));
      const tr = insertPicture(this.editor.state, { id: stored.id, ratio: stored.ratio, width });
      if (tr) this.editor.view.dispatch(tr);
      this.editor.commands.focus();
    }
  }

  private choose(multiple: boolean): Promise<File[]> {
    // The input stays in the page until the chooser answers: a web view may
    // drop a detached one, and with it the files chosen.
    document.querySelector('input.picture-chooser')?.remove();
    return new Promise((resolve) => {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.multiple = multiple;
      input.hidden = true;
      input.className = 'picture-chooser';
      const done = (files: File[]) => {
        input.remove();
        resolve(files);
      };
      input.onchange = () => done([...(input.files ?? [])]);
      input.oncancel = () => done([]);
      document.body.append(input);
      input.click();
    });
  }

  insert(): void {
    void this.choose(true).then((files) => this.addFiles(files));
  }

  async replace(pos: number, image: TextImage): Promise<void> {
    const [file] = await this.choose(false);
    if (!file) return;
    const stored = await this.store(file);
    if (!stored || this.editor.isDestroyed) return;
    const still = selectedPicture(this.editor.state);
    if (!still || still.pos !== pos || still.image.id !== image.id) return;
    const tr = updatePicture(this.editor.state, pos, { ...still.image, id: stored.id, ratio: stored.ratio });
    if (tr) this.editor.view.dispatch(tr);
  }
}

export const pictureGuardKey = new PluginKey('wmPictureGuard');

/** Records in the changed parts of the document that the core could not read are cleaned, or the picture is left out. */
function guardRecords(tr: Transaction | null, state: EditorState): Transaction | null {
  let fix: Transaction | null = null;
  const ranges = tr ? touchedRanges(tr) : [[0, state.doc.content.size] as [number, number]];
  for (const [from, to] of ranges) {
    state.doc.nodesBetween(from, Math.min(to, state.doc.content.size), (node, pos) => {
      if (!isPictureNode(node)) return true;
      const record = checkPictureRecord(node.attrs.image, node.type.name === 'inlineImage');
      if (record && JSON.stringify(record) === JSON.stringify(node.attrs.image)) return false;
      fix ??= state.tr;
      const mapped = fix.mapping.map(pos);
      if (record) fix.setNodeMarkup(mapped, undefined, { image: record });
      else fix.delete(mapped, mapped + node.nodeSize);
      return false;
    });
  }
  return fix;
}

export const WmPictureEditing = Extension.create<Record<string, never>, { insertion: PictureInsertion | null }>({
  name: 'wmPictureEditing',
  addStorage() {
    return { insertion: null };
  },
  onCreate() {
    this.storage.insertion = new PictureInsertion(this.editor);
  },
  addProseMirrorPlugins() {
    const insertion = () => this.storage.insertion;
    return [
      new Plugin({
        key: pictureGuardKey,
        appendTransaction(trs, _old, state) {
          const changed = trs.filter((t) => t.docChanged);
          if (!changed.length) return null;
          return changed.length === 1 ? guardRecords(changed[0], state) : guardRecords(null, state);
        },
        props: {
          handleKeyDown(view, event) {
            if (!view.editable) return false;
            if (event.key.startsWith('Arrow') && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) {
              const tr = arrowAcrossFloating(view, event.key);
              if (tr) {
                view.dispatch(tr);
                return true;
              }
            }
            if ((event.key === 'Backspace' || event.key === 'Delete') && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) {
              const tr = acrossFloating(view.state, event.key === 'Backspace');
              if (tr) {
                view.dispatch(tr);
                return true;
              }
            }
            const picture = selectedPicture(view.state);
            if (!picture) return false;
            if (event.key === 'Escape') return deselect(view);
            if (event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.metaKey) {
              if (picture.layout === 'inline') {
                deselect(view);
                return false;
              }
              const node = view.state.doc.nodeAt(picture.pos)!;
              const after = picture.pos + node.nodeSize;
              const next = view.state.doc.nodeAt(after);
              if (isFloating(picture.layout) || (next?.type.name === 'paragraph' && next.content.size === 0)) return deselect(view);
              const first = picture.pos === 0;
              const at = first ? 0 : after;
              const tr = view.state.tr.insert(at, view.state.schema.nodes.paragraph.create());
              view.dispatch(tr.setSelection(TextSelection.create(tr.doc, at + 1)).scrollIntoView());
              return true;
            }
            if ((event.key.length === 1 || event.key === 'Dead' || event.isComposing) && !event.ctrlKey && !event.metaKey) {
              deselect(view);
              return false;
            }
            return false;
          },
          handleTextInput(view, _from, _to, text) {
            if (!selectedPicture(view.state)) return false;
            deselect(view);
            view.dispatch(view.state.tr.insertText(text));
            return true;
          },
          handlePaste(view, event, slice) {
            if (selectedPicture(view.state)) deselect(view);
            const data = event.clipboardData;
            const files = imageFiles(data?.files);
            if (files.length && !data?.getData('text/plain')) {
              void insertion()?.addFiles(files);
              return true;
            }
            const only = slice.content.childCount === 1 ? slice.content.firstChild : null;
            if (only?.type.name === 'textImage') {
              const tr = insertPicture(view.state, only.attrs.image as TextImage);
              if (tr) view.dispatch(tr);
              else insertion()?.onError(translate('The pasted picture could not be read and was left out.'));
              return true;
            }
            return false;
          },
          handleDOMEvents: {
            mousedown(view, event) {
              if (!pressBehind(view, event)) return false;
              event.preventDefault();
              return true;
            },
            drop(view, event) {
              const files = imageFiles(event.dataTransfer?.files);
              if (!files.length) return false;
              event.preventDefault();
              if (!view.editable) return true;
              const at = view.posAtCoords({ left: event.clientX, top: event.clientY });
              if (at) view.dispatch(view.state.tr.setSelection(TextSelection.near(view.state.doc.resolve(at.pos))));
              view.focus();
              void insertion()?.addFiles(files);
              return true;
            },
          },
        },
      }),
      wrapAlignPlugin(),
    ];
  },
});


/**
 * Backspace at the start (Delete at the end) of a top-level text block with
 * floating pictures between it and the next block that way: two text
 * blocks join across the pictures, which move before the joined block;
 * otherwise the nearest picture is selected, never deleted at once.
 */
export function acrossFloating(state: EditorState, backward: boolean): Transaction | null {
  const { selection, doc } = state;
  if (!selection.empty) return null;
  const $at = selection.$from;
  if ($at.depth !== 1 || !$at.parent.isTextblock) return null;
  if (backward ? $at.parentOffset !== 0 : $at.parentOffset !== $at.parent.content.size) return null;
  const index = $at.index(0);
  const step = backward ? -1 : 1;
  const floats: number[] = [];
  let k = index + step;
  while (k >= 0 && k < doc.childCount && isFloatingNode(doc.child(k))) {
    floats.push(k);
    k += step;
  }
  if (!floats.length) return null;
  const target = k >= 0 && k < doc.childCount ? doc.child(k) : null;
  if (!target || !target.isTextblock) {
    const nearest = floats[0];
    return state.tr.setSelection(NodeSelection.create(doc, topPos(doc, nearest))).scrollIntoView();
  }
  const first = Math.min(index, k);
  const second = Math.max(index, k);
  const firstNode = doc.child(first);
  const secondNode = doc.child(second);
  const ordered = [...floats].sort((a, b) => a - b).map((i) => doc.child(i));
  const from = topPos(doc, first);
  const to = topPos(doc, second) + secondNode.nodeSize;
  const floatSize = ordered.reduce((n, node) => n + node.nodeSize, 0);
  const tr = state.tr;
  if (firstNode.content.size === 0) {
    tr.replaceWith(from, to, [...ordered, secondNode]);
    return tr.setSelection(TextSelection.create(tr.doc, from + floatSize + 1)).scrollIntoView();
  }
  const joined = firstNode.copy(firstNode.content.append(secondNode.content));
  tr.replaceWith(from, to, [...ordered, joined]);
  return tr.setSelection(TextSelection.create(tr.doc, from + floatSize + 1 + firstNode.content.size)).scrollIntoView();
}

export function pictureInsertionOf(editor: Editor): PictureInsertion | null {
  return (editor.storage as unknown as Record<string, { insertion?: PictureInsertion | null }>).wmPictureEditing?.insertion ?? null;
}
