// @vitest-environment jsdom
// The comments' ranges kept through edits are the ranges read from the text.
import { Editor, Extension } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import fc from 'fast-check';
import { afterEach, describe, expect, it } from 'vitest';
import { editorExtensions } from '../schema/extensions';
import { commentPlugin, commentRanges, commentRangesOf } from './commentPlugin';

const editors: Editor[] = [];
afterEach(() => {
  while (editors.length) editors.pop()!.destroy();
});

const withComments = Extension.create({ name: 'testComments', addProseMirrorPlugins: () => [commentPlugin(() => 'doc')] });

function open(): Editor {
  const text = (t: string, id?: string) => ({ type: 'text', text: t, ...(id ? { marks: [{ type: 'comment', attrs: { id } }] } : {}) });
  const editor = new Editor({
    element: document.createElement('div'),
    extensions: editorExtensions([withComments]),
    content: {
      type: 'doc',
      content: [
        { type: 'paragraph', content: [text('Before '), text('first', 'a'), text(' middle '), text('second', 'b')] },
        { type: 'paragraph', content: [text('more '), text('again', 'a'), text(' end')] },
      ],
    },
    injectCSS: false,
  });
  editors.push(editor);
  return editor;
}

type Op = { kind: 'type' | 'delete' | 'enter' | 'comment' | 'uncomment'; at: number; to: number; text: string };
const opArb: fc.Arbitrary<Op> = fc.record({
  kind: fc.constantFrom('type', 'type', 'delete', 'enter', 'comment', 'uncomment'),
  at: fc.nat(),
  to: fc.nat(),
  text: fc.constantFrom('x', ' word', 'ñ'),
});

function apply(editor: Editor, op: Op) {
  const size = editor.state.doc.content.size;
  const a = Math.min(op.at % (size + 1), op.to % (size + 1));
  const b = Math.max(op.at % (size + 1), op.to % (size + 1));
  const select = (from: number, to: number) => TextSelection.between(editor.state.doc.resolve(from), editor.state.doc.resolve(to));
  const chain = () => editor.chain().command(({ tr }) => !!tr.setSelection(select(a, op.kind === 'type' || op.kind === 'enter' ? a : b)));
  if (op.kind === 'type') chain().insertContent(op.text).run();
  else if (op.kind === 'delete') chain().deleteSelection().run();
  else if (op.kind === 'enter') chain().splitBlock().run();
  else if (op.kind === 'comment') chain().setMark('comment', { id: op.text === 'x' ? 'a' : 'c' }).run();
  else chain().unsetMark('comment').run();
}

describe('comment ranges through edits', () => {
  it('stay those read from the text', () => {
    fc.assert(
      fc.property(fc.array(opArb, { maxLength: 12 }), (ops) => {
        const editor = open();
        for (const op of ops) {
          apply(editor, op);
          expect(Object.fromEntries(commentRangesOf(editor.state))).toEqual(Object.fromEntries(commentRanges(editor.state.doc)));
        }
        editor.destroy();
        editors.pop();
      }),
      { numRuns: 100 },
    );
  }, 30000);
});
