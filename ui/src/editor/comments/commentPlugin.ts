// Where each comment sits in the text, how commented text is drawn (the
// active comment stands out, resolved ones fade), and what a paste does
// with comment marks: they are dropped, so one comment never spans two
// places, except when text is cut and pasted back within its document.
import type { Editor } from '@tiptap/core';
import type { Node as PmNode, Slice } from '@tiptap/pm/model';
import { Fragment, Slice as PmSlice } from '@tiptap/pm/model';
import { Plugin, PluginKey, type EditorState, type Transaction } from '@tiptap/pm/state';
import { ReplaceStep } from '@tiptap/pm/transform';
import { Decoration, DecorationSet, type EditorView } from '@tiptap/pm/view';

export interface CommentRange {
  from: number;
  to: number;
}

/** For each comment id, from the first to the last character carrying its mark. */
export function commentRanges(doc: PmNode): Map<string, CommentRange> {
  const ranges = new Map<string, CommentRange>();
  doc.descendants((node, pos) => {
    if (!node.isInline) return;
    for (const mark of node.marks) {
      if (mark.type.name !== 'comment' || typeof mark.attrs.id !== 'string') continue;
      const range = ranges.get(mark.attrs.id);
      const end = pos + node.nodeSize;
      if (range) {
        range.from = Math.min(range.from, pos);
        range.to = Math.max(range.to, end);
      } else ranges.set(mark.attrs.id, { from: pos, to: end });
    }
  });
  return ranges;
}

/** The comment whose text holds the position, if any. */
export function commentAt(state: EditorState, pos: number): string | null {
  const $pos = state.doc.resolve(pos);
  const marks = [...$pos.marks(), ...($pos.nodeAfter?.marks ?? [])];
  const mark = marks.find((m) => m.type.name === 'comment' && typeof m.attrs.id === 'string');
  return mark ? (mark.attrs.id as string) : null;
}

interface Look {
  active: string | null;
  resolved: ReadonlySet<string>;
}

interface LookState {
  look: Look;
  decorations: DecorationSet;
  /** The comments' ranges, kept through edits so typing never walks the whole text. */
  ranges: Map<string, CommentRange>;
}

function carriesComment(fragment: Fragment): boolean {
  let found = false;
  fragment.descendants((node) => {
    if (node.marks.some((m) => m.type.name === 'comment')) found = true;
    return !found;
  });
  return found;
}

/**
 * The ranges after a change: moved along when the change only typed or
 * deleted text without comments (a comment's edges stay where they were: the mark is
 * not inclusive), read from the text again after anything else.
 */
function nextRanges(tr: Transaction, ranges: Map<string, CommentRange>): Map<string, CommentRange> {
  // Plain: every step replaced text without comments by text without comments.
  const plain = tr.steps.every((step, i) => {
    if (!(step instanceof ReplaceStep)) return false;
    const { from, to, slice } = step as unknown as { from: number; to: number; slice: Slice };
    return !carriesComment(slice.content) && (from === to || !carriesComment(tr.docs[i].slice(from, to).content));
  });
  if (!plain) return commentRanges(tr.doc);
  const moved = new Map<string, CommentRange>();
  for (const [id, range] of ranges) {
    const from = tr.mapping.map(range.from, 1);
    const to = tr.mapping.map(range.to, -1);
    if (to > from) moved.set(id, { from, to });
  }
  return moved;
}

/** The comments' ranges in the editor's text. */
export function commentRangesOf(state: EditorState): Map<string, CommentRange> {
  return commentLookKey.getState(state)?.ranges ?? commentRanges(state.doc);
}

export const commentLookKey = new PluginKey<LookState>('wmCommentLook');

/** Tells the editor which comment is active and which are resolved. */
export function setCommentLook(editor: Editor, look: Look): void {
  if (editor.isDestroyed) return;
  editor.view.dispatch(editor.state.tr.setMeta(commentLookKey, look).setMeta('addToHistory', false));
}

function decorate(doc: PmNode, look: Look): DecorationSet {
  if (!look.active && look.resolved.size === 0) return DecorationSet.empty;
  const decorations: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (!node.isInline) return;
    for (const mark of node.marks) {
      if (mark.type.name !== 'comment') continue;
      const id = mark.attrs.id as string;
      const cls = id === look.active ? 'wm-comment-active' : look.resolved.has(id) ? 'wm-comment-resolved' : null;
      if (cls) decorations.push(Decoration.inline(pos, pos + node.nodeSize, { class: cls }));
    }
  });
  return DecorationSet.create(doc, decorations);
}

/** The last cut: from which document, and what it held. */
let lastCut: { document: string; text: string; ids: string } | null = null;

function commentIds(fragment: Fragment): string {
  const ids = new Set<string>();
  fragment.descendants((node) => {
    for (const mark of node.marks) if (mark.type.name === 'comment') ids.add(String(mark.attrs.id));
  });
  return [...ids].sort().join(',');
}

function withoutComments(fragment: Fragment): Fragment {
  const nodes: PmNode[] = [];
  fragment.forEach((node) => {
    if (node.isText) nodes.push(node.mark(node.marks.filter((m) => m.type.name !== 'comment')));
    else nodes.push(node.copy(withoutComments(node.content)).mark(node.marks.filter((m) => m.type.name !== 'comment')));
  });
  return Fragment.from(nodes);
}

/** Notes what a cut took out of a document, or forgets the last cut (a copy). */
export function rememberCut(content: Fragment | null, documentKey: string): void {
  lastCut = content && { document: documentKey, text: content.textBetween(0, content.size, '\n', '\n'), ids: commentIds(content) };
}

/** A paste keeps its comment marks only when it puts back what was just cut from this document. */
export function pastedSlice(slice: Slice, view: EditorView, documentKey: string): Slice {
  if (commentIds(slice.content) === '') return slice;
  if ((view as EditorView & { dragging?: { move: boolean } | null }).dragging?.move) return slice;
  const text = slice.content.textBetween(0, slice.content.size, '\n', '\n');
  const cut = lastCut;
  if (cut && cut.document === documentKey && cut.text === text && cut.ids === commentIds(slice.content)) {
    lastCut = null;
    return slice;
  }
  return new PmSlice(withoutComments(slice.content), slice.openStart, slice.openEnd);
}

export function commentPlugin(documentKey: () => string): Plugin<LookState> {
  return new Plugin<LookState>({
    key: commentLookKey,
    state: {
      init: (_config, state) => ({ look: { active: null, resolved: new Set() }, decorations: DecorationSet.empty, ranges: commentRanges(state.doc) }),
      // Drawn anew only when the look changes; edits just move the drawing,
      // so typing never walks the whole text.
      apply: (tr, value) => {
        const look = tr.getMeta(commentLookKey) as Look | undefined;
        const ranges = tr.docChanged ? nextRanges(tr, value.ranges) : value.ranges;
        if (look) return { look, decorations: decorate(tr.doc, look), ranges };
        return tr.docChanged ? { look: value.look, decorations: value.decorations.map(tr.mapping, tr.doc), ranges } : value;
      },
    },
    props: {
      decorations(state) {
        return commentLookKey.getState(state)!.decorations;
      },
      transformPasted(slice, view) {
        return pastedSlice(slice, view, documentKey());
      },
      handleDOMEvents: {
        cut(view) {
          rememberCut(view.state.selection.content().content, documentKey());
          return false;
        },
        copy() {
          rememberCut(null, documentKey());
          return false;
        },
      },
    },
  });
}
