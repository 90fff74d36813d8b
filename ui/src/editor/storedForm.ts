// The editing document in the stored form, converted a block at a time.
// Nodes of the editing document never change and an edit keeps every block
// it did not touch, so each top-level node keeps its converted block (frozen,
// as it is shared by every push after) and a push converts only the blocks
// an edit made anew.
import type { Node as PmNode } from '@tiptap/pm/model';
import { countWordsInBlock, emptyStoredDoc, isEmptyEditor, nodeToBlock, type EditorNode } from './convert';
import type { RichDoc } from './richDoc';

type StoredBlock = RichDoc['blocks'][number];

interface Converted {
  block: StoredBlock | null;
  words: number;
}

const converted = new WeakMap<PmNode, Converted>();

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const member of Object.values(value)) deepFreeze(member);
  }
  return value;
}

function convertedOf(node: PmNode): Converted {
  let found = converted.get(node);
  if (!found) {
    const block = deepFreeze(nodeToBlock(node.toJSON() as EditorNode));
    found = { block, words: block ? countWordsInBlock(block) : 0 };
    converted.set(node, found);
  }
  return found;
}

/** The stored form of an editing document and its words, equal to converting its JSON form whole. */
export function storedFormOf(doc: PmNode): { content: RichDoc; words: number } {
  const only = doc.childCount === 1 ? doc.firstChild! : null;
  if (!doc.childCount || (only && only.type.name === 'paragraph' && !only.childCount && isEmptyEditor([only.toJSON() as EditorNode]))) {
    return { content: emptyStoredDoc(), words: 0 };
  }
  const blocks: StoredBlock[] = [];
  let words = 0;
  doc.forEach((node) => {
    const { block, words: count } = convertedOf(node);
    if (!block) return;
    blocks.push(block);
    words += count;
  });
  return { content: { blocks }, words };
}
