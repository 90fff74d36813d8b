import { getSchema } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { EditorState } from '@tiptap/pm/state';
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { countWordsInEditor } from './contentPusher';
import { blocksToEditorDoc, countWordsInBlocks, editorDocToBlocks, type EditorNode } from './convert';
import { editorExtensions } from './schema/extensions';
import { storedFormOf } from './storedForm';
import { richDocArb, textArb } from './testing/arbitraries';

const schema = getSchema(editorExtensions());

const editArb = fc.record({
  kind: fc.constantFrom('type', 'delete', 'split', 'bold', 'align', 'join'),
  a: fc.nat(),
  b: fc.nat(),
  text: textArb,
});

/** One edit at positions taken from a and b; an edit the document refuses leaves it as it was. */
function edited(doc: PmNode, edit: { kind: string; a: number; b: number; text: string }): PmNode {
  const size = doc.content.size;
  const [from, to] = [edit.a % (size + 1), edit.b % (size + 1)].sort((x, y) => x - y);
  const tr = EditorState.create({ schema, doc }).tr;
  try {
    if (edit.kind === 'type') tr.insertText(edit.text || 'x', from, edit.b % 3 ? from : to);
    else if (edit.kind === 'delete') tr.delete(from, to);
    else if (edit.kind === 'split') tr.split(from);
    else if (edit.kind === 'bold') tr.addMark(from, to, schema.marks.bold.create());
    else if (edit.kind === 'join') tr.join(from);
    else {
      const index = edit.a % doc.childCount;
      let pos = 0;
      for (let i = 0; i < index; i++) pos += doc.child(i).nodeSize;
      if (doc.child(index).type.name === 'paragraph') tr.setNodeAttribute(pos, 'textAlign', ['left', 'center', 'right'][edit.b % 3]);
    }
    tr.doc.check();
    return tr.doc;
  } catch {
    return doc;
  }
}

describe('stored form a block at a time', () => {
  it('equals converting the whole document after every one of a series of random edits', () => {
    fc.assert(
      fc.property(richDocArb, fc.array(editArb, { maxLength: 12 }), (content, edits) => {
        let doc = schema.nodeFromJSON(blocksToEditorDoc(content));
        const check = () => {
          const whole = editorDocToBlocks(doc.toJSON() as EditorNode);
          const { content: parts, words } = storedFormOf(doc);
          expect(parts).toEqual(whole);
          expect(words).toBe(countWordsInBlocks(whole));
          expect(countWordsInEditor(doc)).toBe(words);
        };
        check();
        for (const edit of edits) {
          doc = edited(doc, edit);
          check();
        }
      }),
      { numRuns: 150 },
    );
  });

  it('stores a text emptied of everything as the empty text, and keeps what it handed out unchanged', () => {
    let doc = schema.nodeFromJSON(blocksToEditorDoc({ blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: 'one two' }] }] }));
    const first = storedFormOf(doc).content;
    expect(() => ((first.blocks[0] as { spans: { text: string }[] }).spans[0].text = 'changed')).toThrow();
    doc = EditorState.create({ schema, doc }).tr.delete(0, doc.content.size).doc;
    expect(storedFormOf(doc)).toEqual({ content: { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: '' }] }] }, words: 0 });
  });
});
