// The editor commands of scene breaks and quote styles, as transactions on
// an editor state.
import { Fragment, NodeRange, type Node as PmNode } from '@tiptap/pm/model';
import { Selection, TextSelection, type EditorState, type Transaction } from '@tiptap/pm/state';
import { liftTarget } from '@tiptap/pm/transform';
import { quoteStyleOf } from './catalogue';

const SCENE_BREAK = 'horizontalRule';
const QUOTE = 'blockquote';

/** The cursor at the first text position after `pos`, else the last one before it. */
function cursorAfter(tr: Transaction, pos: number): Transaction {
  const $pos = tr.doc.resolve(Math.min(pos, tr.doc.content.size));
  const selection = Selection.findFrom($pos, 1, true) ?? Selection.findFrom($pos, -1, true);
  return selection ? tr.setSelection(selection).scrollIntoView() : tr;
}

/** Inserts a scene break of the design at the end of the selection. */
export function insertSceneBreak(state: EditorState, design: string): Transaction {
  const { schema } = state;
  const tr = state.tr;
  const block = schema.nodes[SCENE_BREAK].create({ design });
  const $end = state.selection.$to;
  let attrs: Record<string, unknown> | null = null;
  let at: number;
  if ($end.depth === 0) {
    at = $end.pos;
    tr.insert(at, block);
  } else {
    const top = $end.node(1);
    const start = $end.before(1);
    const inParagraph = $end.depth === 1 && top.type.name === 'paragraph';
    if (inParagraph) attrs = top.attrs;
    if (inParagraph && top.content.size === 0) {
      at = start;
      tr.replaceWith(start, $end.after(1), block);
    } else if (inParagraph && $end.parentOffset > 0 && $end.parentOffset < top.content.size) {
      tr.split($end.pos);
      at = $end.pos + 1;
      tr.insert(at, block);
    } else if ($end.depth === 1 && top.isTextblock && $end.parentOffset === 0) {
      at = start;
      tr.insert(at, block);
    } else {
      at = $end.after(1);
      tr.insert(at, block);
    }
  }
  const next = tr.doc.nodeAt(at + block.nodeSize);
  if (!next || next.type.name === SCENE_BREAK) tr.insert(at + block.nodeSize, schema.nodes.paragraph.create(attrs));
  return cursorAfter(tr, at + block.nodeSize);
}

/** Gives the scene break at `pos` another design, or removes it when `value` is null. */
export function changeSceneBreak(state: EditorState, pos: number, value: string | null): Transaction | null {
  const node = state.doc.nodeAt(pos);
  if (!node || node.type.name !== SCENE_BREAK) return null;
  if (value !== null) return cursorAfter(state.tr.setNodeMarkup(pos, undefined, { ...node.attrs, design: value }), pos + node.nodeSize);
  const tr = state.tr.delete(pos, pos + node.nodeSize);
  const selection = Selection.near(tr.doc.resolve(Math.min(pos, tr.doc.content.size)));
  return tr.setSelection(selection).scrollIntoView();
}

/** Only puts the cursor after the scene break at `pos`. */
export function cursorAfterSceneBreak(state: EditorState, pos: number): Transaction | null {
  const node = state.doc.nodeAt(pos);
  return node && node.type.name === SCENE_BREAK ? cursorAfter(state.tr, pos + node.nodeSize) : null;
}

interface TopBlock {
  node: PmNode;
  pos: number;
}

function touchedTopBlocks(state: EditorState): TopBlock[] {
  const { doc, selection } = state;
  const { $from, $to } = selection;
  const first = $from.index(0);
  let last = $to.index(0);
  if ($to.depth === 0 && $to.pos > $from.pos) last -= 1;
  last = Math.min(last, doc.childCount - 1);
  const blocks: TopBlock[] = [];
  doc.forEach((node, offset, index) => {
    if (index >= first && index <= Math.max(first, last)) blocks.push({ node, pos: offset });
  });
  return blocks;
}

/** One line of a rebuilt quote: its inline content and where its text started in the old document. */
interface Line {
  content: Fragment;
  oldStart: number;
}

function linesOf(node: PmNode, pos: number, out: Line[]): void {
  if (node.type.name === 'codeBlock') {
    let offset = 0;
    for (const text of node.textContent.split('\n')) {
      out.push({ content: node.content.cut(offset, offset + text.length), oldStart: pos + 1 + offset });
      offset += text.length + 1;
    }
    return;
  }
  if (node.isTextblock) {
    out.push({ content: node.content, oldStart: pos + 1 });
    return;
  }
  node.forEach((child, offset) => {
    if (!child.isLeaf) linesOf(child, pos + 1 + offset, out);
  });
}

/** Puts the selected blocks into a quote of the style, or restyles the quotes already there. */
export function applyQuote(state: EditorState, style: string): Transaction {
  const { schema } = state;
  const blocks = touchedTopBlocks(state);
  const tr = state.tr;
  const texts = blocks.filter((b) => !b.node.isLeaf);
  if (texts.length && texts.every((b) => b.node.type.name === QUOTE)) {
    for (const b of texts) tr.setNodeMarkup(b.pos, undefined, { ...b.node.attrs, design: style });
    return tr.scrollIntoView();
  }
  const quote = (paragraphs: PmNode[]) => schema.nodes[QUOTE].create({ design: style }, paragraphs);
  const out: PmNode[] = [];
  const lines: (Line & { newStart: number; length: number })[] = [];
  let pending: PmNode[] = [];
  const start = blocks.length ? blocks[0].pos : state.selection.from;
  let cursor = start;
  let pendingStart = 0;
  const closeQuote = () => {
    if (!pending.length) return;
    out.push(quote(pending));
    cursor += 2;
    pending = [];
  };
  for (const b of blocks) {
    if (b.node.isLeaf) {
      closeQuote();
      out.push(b.node);
      cursor += b.node.nodeSize;
      continue;
    }
    const found: Line[] = [];
    linesOf(b.node, b.pos, found);
    for (const line of found) {
      if (!pending.length) pendingStart = cursor;
      const paragraph = schema.nodes.paragraph.create(null, line.content);
      const at = pendingStart + 1 + pending.reduce((n, p) => n + p.nodeSize, 0);
      lines.push({ ...line, newStart: at + 1, length: line.content.size });
      pending.push(paragraph);
      cursor = at + paragraph.nodeSize;
    }
  }
  closeQuote();
  const insertAt = start;
  const end = blocks.length ? blocks[blocks.length - 1].pos + blocks[blocks.length - 1].node.nodeSize : start;
  if (!lines.length) {
    out.push(quote([schema.nodes.paragraph.create()]));
    lines.push({ content: Fragment.empty, oldStart: -1, newStart: cursor + 2, length: 0 });
  }
  const reachesEnd = end >= state.doc.content.size;
  if (reachesEnd && out[out.length - 1]?.type.name === QUOTE) out.push(schema.nodes.paragraph.create());
  tr.replaceWith(insertAt, end, out);

  const mapPos = (old: number): number | null => {
    for (const line of lines) {
      if (line.oldStart >= 0 && old >= line.oldStart && old <= line.oldStart + line.length + 0) {
        return line.newStart + Math.min(old - line.oldStart, line.length);
      }
    }
    return null;
  };
  const { anchor, head } = state.selection;
  const newHead = mapPos(head) ?? (lines.length && lines[lines.length - 1].oldStart < 0 ? lines[lines.length - 1].newStart : null);
  const newAnchor = mapPos(anchor) ?? newHead;
  if (newHead !== null && newAnchor !== null) {
    try {
      tr.setSelection(TextSelection.create(tr.doc, newAnchor, newHead));
    } catch {
      tr.setSelection(Selection.near(tr.doc.resolve(Math.min(newHead, tr.doc.content.size))));
    }
  } else {
    tr.setSelection(Selection.near(tr.doc.resolve(Math.min(insertAt, tr.doc.content.size))));
  }
  return tr.scrollIntoView();
}

function touchedQuotes(state: EditorState): TopBlock[] {
  const { from, to, $from } = state.selection;
  const found: TopBlock[] = [];
  for (let depth = $from.depth; depth > 0; depth--) {
    if ($from.node(depth).type.name === QUOTE) found.push({ node: $from.node(depth), pos: $from.before(depth) });
  }
  state.doc.nodesBetween(from, to, (node, pos) => {
    if (node.type.name === QUOTE && !found.some((f) => f.pos === pos)) found.push({ node, pos });
  });
  return found.sort((a, b) => a.pos - b.pos);
}

/** Lifts the paragraphs of every touched quote out of it, keeping the quote's alignment. */
export function removeQuote(state: EditorState): Transaction | null {
  const quotes = touchedQuotes(state);
  if (!quotes.length) return null;
  const tr = state.tr;
  for (const { node, pos } of quotes.reverse()) {
    const align = node.attrs.textAlign ?? null;
    node.forEach((child, offset) => tr.setNodeMarkup(pos + 1 + offset, undefined, { ...child.attrs, textAlign: align }));
    const range = new NodeRange(tr.doc.resolve(pos + 1), tr.doc.resolve(pos + node.nodeSize - 1), tr.doc.resolve(pos + 1).depth);
    const target = liftTarget(range);
    if (target !== null) tr.lift(range, target);
  }
  return tr.scrollIntoView();
}

/** The style of the first quote the selection touches, or null. */
export function currentQuoteStyle(state: EditorState): string | null {
  const first = touchedQuotes(state)[0];
  return first ? quoteStyleOf(first.node.attrs.design).id : null;
}
