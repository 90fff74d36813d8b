// @vitest-environment jsdom
// Random edits in a real editor keep every character through a push and a
// reload, and the reloaded text stores as the normal form of the push.
import { Editor } from '@tiptap/core';
import { Selection, TextSelection } from '@tiptap/pm/state';
import fc from 'fast-check';
import { afterEach, describe, expect, it } from 'vitest';
import { blocksToEditorDoc, editorDocToBlocks, type EditorNode } from './convert';
import { editorExtensions } from './schema/extensions';
import { richDocArb } from './testing/arbitraries';
import { normalForm } from './testing/normalForm';

const editors: Editor[] = [];
afterEach(() => {
  while (editors.length) editors.pop()!.destroy();
});

function open(content: EditorNode): { editor: Editor; failed: boolean } {
  let failed = false;
  const editor = new Editor({
    element: document.createElement('div'),
    extensions: editorExtensions(),
    content,
    injectCSS: false,
    enableInputRules: false,
    enablePasteRules: false,
    enableContentCheck: true,
    onContentError: () => {
      failed = true;
    },
  });
  editors.push(editor);
  return { editor, failed };
}

/** The characters of the text, pictures as U+FFFC; empty lines are not characters. */
function characters(editor: Editor): string {
  const { doc } = editor.state;
  return doc
    .textBetween(0, doc.content.size, '\n', (leaf) =>
      leaf.type.name === 'hardBreak' ? '\n' : leaf.type.name.endsWith('Image') ? '\uFFFC' : '',
    )
    .replace(/\n+/g, '\n')
    .replace(/^\n|\n$/g, '');
}

type Op = { kind: string; at: number; to: number; text: string; n: number };

const opArb: fc.Arbitrary<Op> = fc.record({
  kind: fc.constantFrom(
    'type', 'type', 'type', 'bold', 'italic', 'code', 'strike', 'underline', 'enter', 'hardBreak', 'bullet', 'ordered',
    'sink', 'lift', 'quote', 'heading', 'paragraph', 'codeBlock', 'rule', 'delete', 'joinBackward', 'align', 'color',
    'highlight', 'comment', 'link',
  ),
  at: fc.nat(),
  to: fc.nat(),
  text: fc.constantFrom('a', 'word ', 'ñé', '😀', 'e\u0301', ' two words', '\u00a0x'),
  n: fc.integer({ min: 1, max: 6 }),
});

function apply(editor: Editor, op: Op): void {
  const size = editor.state.doc.content.size;
  const a = Selection.near(editor.state.doc.resolve(op.at % (size + 1)));
  const b = Selection.near(editor.state.doc.resolve(op.to % (size + 1)));
  const range = TextSelection.between(a.$from, b.$from);
  const select = (selection: Selection) => () =>
    editor.chain().command(({ tr }) => {
      tr.setSelection(selection.map(tr.doc, tr.mapping));
      return true;
    });
  const chain = select(range);
  const at = select(a);
  switch (op.kind) {
    case 'type':
      at().insertContent({ type: 'text', text: op.text }).run();
      break;
    case 'bold':
      chain().toggleBold().run();
      break;
    case 'italic':
      chain().toggleItalic().run();
      break;
    case 'code':
      chain().toggleCode().run();
      break;
    case 'strike':
      chain().toggleStrike().run();
      break;
    case 'underline':
      chain().toggleUnderline().run();
      break;
    case 'enter':
      at().splitBlock().run();
      break;
    case 'hardBreak':
      at().setHardBreak().run();
      break;
    case 'bullet':
      chain().toggleBulletList().run();
      break;
    case 'ordered':
      chain().toggleOrderedList().run();
      break;
    case 'sink':
      at().sinkListItem('listItem').run();
      break;
    case 'lift':
      at().liftListItem('listItem').run();
      break;
    case 'quote':
      chain().toggleBlockquote().run();
      break;
    case 'heading':
      at().setHeading({ level: op.n as 1 }).run();
      break;
    case 'paragraph':
      at().setParagraph().run();
      break;
    case 'codeBlock':
      at().toggleCodeBlock().run();
      break;
    case 'rule':
      at().insertContent({ type: 'horizontalRule', attrs: { design: op.n > 3 ? 'fleuron' : '' } }).run();
      break;
    case 'delete':
      chain().deleteSelection().run();
      break;
    case 'joinBackward':
      at().joinBackward().run();
      break;
    case 'align':
      chain().setTextAlign(['left', 'center', 'right', 'justify'][op.n % 4]).run();
      break;
    case 'color':
      chain().setTextColor(op.n > 3 ? '#c00000' : '#1f4e79').run();
      break;
    case 'highlight':
      chain().setHighlight({ color: '#ffeb6b' }).run();
      break;
    case 'comment':
      chain().setMark('comment', { id: `c${op.n}` }).run();
      break;
    case 'link':
      chain().setLink({ href: 'https://example.org/' }).run();
      break;
  }
}

describe('edit scripts', () => {
  it('keep every character through a push and a reload', () => {
    fc.assert(
      fc.property(richDocArb, fc.array(opArb, { maxLength: 25 }), (start, ops) => {
        const { editor } = open(blocksToEditorDoc(start));
        for (const op of ops) apply(editor, op);
        const stored = editorDocToBlocks(editor.getJSON() as EditorNode);
        const reloaded = open(blocksToEditorDoc(stored));
        expect(reloaded.failed).toBe(false);
        expect(characters(reloaded.editor)).toBe(characters(editor));
        expect(editorDocToBlocks(reloaded.editor.getJSON() as EditorNode)).toEqual(normalForm(stored));
        while (editors.length) editors.pop()!.destroy();
      }),
      { numRuns: 120 },
    );
  }, 120_000);
});
