// While the map lies over the workspace, the page's text selection (the
// editor's caret or a marked passage) and the focus are taken away from
// the workspace and kept, so the browser keeps no selection to paint under
// the map; closing the map gives both back as they were, so typing goes on
// at the caret it left.

interface Point {
  node: Node;
  offset: number;
}

export interface HeldSelection {
  /** Puts the selection and the focus back where they were when it was held. */
  release(): void;
}

/** The length of a node as a selection offset counts it. */
const lengthOf = (node: Node) => (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.COMMENT_NODE ? (node as CharacterData).length : node.childNodes.length);

const usable = (p: Point | null): p is Point => !!p && p.node.isConnected && p.offset <= lengthOf(p.node);

export function holdSelection(doc: Document = document): HeldSelection {
  const active = doc.activeElement;
  const focused = active instanceof HTMLElement && active !== doc.body ? active : null;
  const selection = doc.getSelection();
  // Plain points, not a live range: a range would quietly move if the nodes it stands in were redrawn meanwhile.
  const anchor: Point | null = selection?.anchorNode ? { node: selection.anchorNode, offset: selection.anchorOffset } : null;
  const head: Point | null = selection?.focusNode ? { node: selection.focusNode, offset: selection.focusOffset } : null;
  selection?.removeAllRanges();
  let released = false;
  return {
    release() {
      if (released) return;
      released = true;
      let restored = false;
      if (selection && usable(anchor) && usable(head)) {
        try {
          selection.setBaseAndExtent(anchor.node, anchor.offset, head.node, head.offset);
          restored = true;
        } catch {
          // A point no longer valid: no selection is better than a wrong one.
        }
      }
      if (!focused?.isConnected) return;
      // Focused without its selection, an editable element would put the caret at its start, and typing would go there.
      if (focused.isContentEditable && !(restored && focused.contains(anchor!.node) && focused.contains(head!.node))) return;
      focused.focus({ preventScroll: true });
    },
  };
}
