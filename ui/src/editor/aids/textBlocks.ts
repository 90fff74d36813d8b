// The text of the editor's text blocks as the writing aids read it: code
// blocks left out, text with the code mark blanked, every other inline node
// standing as U+FFFC, so an offset in the text is an offset in the block.
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type EditorState, type Transaction } from '@tiptap/pm/state';
import { Decoration, DecorationSet, type EditorView } from '@tiptap/pm/view';

const BLANK = '\u0000';

export function blockText(block: PmNode): string {
  let text = '';
  block.forEach((child) => {
    if (child.isText) {
      const value = child.text ?? '';
      text += child.marks.some((m) => m.type.name === 'code') ? BLANK.repeat(value.length) : value;
    } else text += '\uFFFC'.repeat(child.nodeSize);
  });
  return text;
}

/** Calls fn(block, start) for every text block outside code that overlaps from..to. */
export function eachTextBlockNode(doc: PmNode, fn: (block: PmNode, start: number) => void, from = 0, to = doc.content.size): void {
  doc.nodesBetween(from, to, (node, pos) => {
    if (!node.isTextblock) return true;
    if (!node.type.spec.code) fn(node, pos + 1);
    return false;
  });
}

/** Calls fn(text, start) for every text block outside code that overlaps from..to. */
export function eachTextBlock(doc: PmNode, fn: (text: string, start: number) => void, from = 0, to = doc.content.size): void {
  eachTextBlockNode(doc, (node, start) => fn(blockText(node), start), from, to);
}

/** The ranges of the new document that a transaction wrote. */
export function changedRanges(tr: Transaction): Array<[number, number]> {
  const ranges: Array<[number, number]> = [];
  tr.mapping.maps.forEach((map, i) => {
    const rest = tr.mapping.slice(i + 1);
    map.forEach((_oldStart, _oldEnd, newStart, newEnd) => ranges.push([rest.map(newStart, -1), rest.map(newEnd, 1)]));
  });
  return ranges;
}

/** The ranges of the new document that a transaction changed, widened by one position. */
export function touchedRanges(tr: Transaction): Array<[number, number]> {
  const size = tr.doc.content.size;
  return changedRanges(tr).map(([a, b]) => [Math.max(0, a - 1), Math.min(size, b + 1)]);
}

/**
 * A plugin holding decorations made by `decorate` over text blocks:
 * redrawn wholly on a "refresh" meta, and after an edit only in the text
 * blocks the edit touched (all of them when `whole` says so).
 */
export function blockDecorationPlugin(
  key: PluginKey,
  decorate: (text: string, start: number, state: EditorState) => Decoration[],
  options: { whole?: boolean } = {},
): Plugin {
  const all = (state: EditorState) => {
    const decorations: Decoration[] = [];
    eachTextBlock(state.doc, (text, start) => decorations.push(...decorate(text, start, state)));
    return DecorationSet.create(state.doc, decorations);
  };
  return new Plugin({
    key,
    state: {
      init: (_config, state) => all(state),
      apply(tr, set, _old, state) {
        if (tr.getMeta(key) === 'refresh' || (tr.docChanged && options.whole)) return all(state);
        if (!tr.docChanged) return set;
        let next = set.map(tr.mapping, tr.doc);
        for (const [from, to] of touchedRanges(tr)) {
          tr.doc.nodesBetween(from, to, (node, pos) => {
            if (!node.isTextblock) return true;
            const end = pos + node.nodeSize;
            next = next.remove(next.find(pos, end));
            if (!node.type.spec.code) next = next.add(tr.doc, decorate(blockText(node), pos + 1, state));
            return false;
          });
        }
        return next;
      },
    },
    props: {
      decorations: (state) => key.getState(state) as DecorationSet,
    },
  });
}

/** Views that redraw when page-wide data changes; each registers while it lives. */
export class ViewSet {
  private readonly views = new Set<EditorView>();
  add(view: EditorView): () => void {
    this.views.add(view);
    return () => this.views.delete(view);
  }
  refresh(key: PluginKey): void {
    for (const view of this.views) if (!view.isDestroyed) view.dispatch(view.state.tr.setMeta(key, 'refresh'));
  }
  all(): EditorView[] {
    return [...this.views];
  }
}

export { Decoration };

/** The text block's text before the cursor, or null in code. */
export function textBeforeCursorOutsideCode(state: EditorState): string | null {
  const $pos = state.selection.$from;
  if (!$pos.parent.isTextblock || $pos.parent.type.spec.code) return null;
  return blockText($pos.parent).slice(0, $pos.parentOffset);
}
