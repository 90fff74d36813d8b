import { getSchema } from '@tiptap/core';
import fc from 'fast-check';
import { describe, expect, it, vi } from 'vitest';
import { blocksToEditorDoc, ContentError, countWordsInBlocks, editorDocToBlocks, type EditorNode } from './convert';
import { countWordsInEditor } from './contentPusher';
import type { RichDoc } from './richDoc';
import { editorExtensions } from './schema/extensions';
import { richDocArb } from './testing/arbitraries';
import { normalForm } from './testing/normalForm';

const schema = getSchema(editorExtensions());

/** Through the editor's own document model, as a load and a push go. */
function viaEditor(content: unknown): RichDoc {
  const node = schema.nodeFromJSON(blocksToEditorDoc(content));
  node.check();
  return editorDocToBlocks(node.toJSON() as EditorNode);
}

const p = (...spans: object[]) => ({ type: 'paragraph', attrs: {}, spans });

describe('stored form and editing document', () => {
  it('opens an empty block list as one empty paragraph and stores an empty editor as one empty span', () => {
    expect(blocksToEditorDoc({ blocks: [] })).toEqual({ type: 'doc', content: [{ type: 'paragraph', attrs: {} }] });
    expect(viaEditor({ blocks: [] })).toEqual({ blocks: [p({ text: '' })] });
  });

  it('spreads a quote over paragraphs at its line breaks and joins them back', () => {
    const quote = { type: 'block_quote', attrs: {}, spans: [{ text: 'one\ntwo' }] };
    const doc = blocksToEditorDoc({ blocks: [quote] });
    expect(doc.content![0].content!.map((n) => n.content![0].text)).toEqual(['one', 'two']);
    expect(viaEditor({ blocks: [quote] }).blocks[0]).toEqual({
      type: 'block_quote',
      attrs: {},
      spans: [{ text: 'one' }, { text: '\n' }, { text: 'two' }],
    });
  });

  it('stores a hard break as a span of one line break without marks', () => {
    const doc = {
      type: 'doc',
      content: [
        {
          type: 'paragraph',
          content: [
            { type: 'text', text: 'a', marks: [{ type: 'bold' }] },
            { type: 'hardBreak', marks: [{ type: 'bold' }] },
            { type: 'text', text: 'b', marks: [{ type: 'bold' }] },
          ],
        },
      ],
    };
    expect(editorDocToBlocks(doc).blocks[0]).toEqual(
      p({ text: 'a', marks: [{ type: 'bold' }] }, { text: '\n' }, { text: 'b', marks: [{ type: 'bold' }] }),
    );
  });

  it('gathers font, size and colour into one text-style mark and writes them back in that order', () => {
    const marks = [{ type: 'bold' }, { type: 'font_family', family: 'Georgia' }, { type: 'font_size', pt: 14 }];
    const node = blocksToEditorDoc({ blocks: [p({ text: 'x', marks })] }).content![0].content![0];
    expect(node.marks).toEqual([{ type: 'bold' }, { type: 'textStyle', attrs: { fontFamily: 'Georgia', pt: 14 } }]);
    expect(viaEditor({ blocks: [p({ text: 'x', marks })] }).blocks[0]).toEqual(p({ text: 'x', marks }));
  });

  it.each([
    ['a highlight without a colour', [{ type: 'highlight', attrs: {} }], [{ type: 'highlight', hex: '#ffff00' }]],
    ['a link without an address', [{ type: 'link', attrs: {} }], [{ type: 'link', href: '#' }]],
    ['a comment without an id', [{ type: 'comment', attrs: {} }], undefined],
  ])('stores %s as the stored form says', (_, marks, stored) => {
    const doc = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'x', marks }] }] };
    expect(editorDocToBlocks(doc).blocks[0]).toEqual(p(stored ? { text: 'x', marks: stored } : { text: 'x' }));
  });

  it('keeps paragraph attributes, 0 included, and defaults a heading to level 2', () => {
    const attrs = { indent_first: 0, align: 'justify', style: 'quote', line_height: 1.5 };
    expect(viaEditor({ blocks: [{ type: 'paragraph', attrs, spans: [{ text: 'x' }] }] }).blocks[0]).toEqual({
      type: 'paragraph',
      attrs,
      spans: [{ text: 'x' }],
    });
    expect(viaEditor({ blocks: [{ type: 'heading', attrs: {}, spans: [{ text: 'h' }] }] }).blocks[0]).toMatchObject({ level: 2 });
    expect(viaEditor({ blocks: [{ type: 'divider', design: '' }] }).blocks[0]).toEqual({ type: 'divider' });
  });

  it('keeps every paragraph and nested item of a list item, in order', () => {
    const item = (...content: EditorNode[]) => ({ type: 'listItem', content });
    const para = (text: string) => ({ type: 'paragraph', content: [{ type: 'text', text }] });
    const doc = {
      type: 'doc',
      content: [
        {
          type: 'bulletList',
          content: [
            item(para('one'), para('two'), { type: 'orderedList', content: [item(para('three')), item(para('four'))] }),
            item(para('five'), { type: 'codeBlock', content: [{ type: 'text', text: 'six' }] }),
          ],
        },
      ],
    };
    const items = (editorDocToBlocks(doc).blocks[0] as { items: { spans: { text: string }[] }[] }).items;
    expect(items.map((i) => i.spans.map((s) => s.text).join(''))).toEqual(['one', 'two', 'three', 'four', 'five', 'six']);
  });

  it('keeps blocks and marks of unknown kinds unchanged', () => {
    const other = { type: 'table', rows: [[{ text: 'cell' }]] };
    const mark = { type: 'small_caps', variant: 2 };
    const content = { blocks: [other, p({ text: 'x', marks: [mark] })] };
    expect(viaEditor(content)).toEqual(content);
  });

  it.each([
    ['a link to a script', { type: 'link', href: 'javascript:alert(1)' }],
    ['a link to a file', { type: 'link', href: 'file:///etc/passwd' }],
    ['a colour that is not hex', { type: 'color', hex: 'red; background: url(x)' }],
    ['a font that leaves its declaration', { type: 'font_family', family: 'x"; background: url(x)' }],
    ['a size out of range', { type: 'font_size', pt: 1e9 }],
  ])('leaves out %s', (_, mark) => {
    expect(viaEditor({ blocks: [p({ text: 'x', marks: [mark] })] })).toEqual({ blocks: [p({ text: 'x' })] });
  });

  it.each([
    ['no block list', { blocks: 'x' }],
    ['a block without a type', { blocks: [{ spans: [] }] }],
    ['a span without text', { blocks: [p({ text: 3 })] }],
    ['spans that are not a list', { blocks: [{ type: 'paragraph', attrs: {}, spans: {} }] }],
  ])('refuses content with %s instead of opening it empty', (_, content) => {
    expect(() => blocksToEditorDoc(content)).toThrow(ContentError);
  });
});

describe('the extension set', () => {
  it('registers every extension once', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    getSchema(editorExtensions());
    expect(warn.mock.calls.flat().join(' ')).not.toMatch(/duplicate/i);
    warn.mockRestore();
  });
});

describe('word count', () => {
  it.each([
    ['a list of two one-word items', { blocks: [{ type: 'list_unordered', items: [{ spans: [{ text: 'a' }] }, { spans: [{ text: 'b' }] }] }] }, 2],
    ['a paragraph of two words and a code block of two', { blocks: [p({ text: 'two words' }), { type: 'code_block', text: 'two more' }] }, 4],
    ['a picture block', { blocks: [{ type: 'image', id: 'i', ratio: 1, width: 1 }] }, 0],
    ['words split by a hard break and odd white space', { blocks: [p({ text: 'a\nb\u00a0c\u0085d\u3000' })] }, 4],
  ])('counts %s', (_, content, words) => {
    expect(countWordsInBlocks(content as RichDoc)).toBe(words);
  });
});

describe('conversion properties', () => {
  it('a load and a push give the normal form, which the editor accepts and which is stable', () => {
    fc.assert(
      fc.property(richDocArb, (content) => {
        const normal = normalForm(content);
        expect(viaEditor(content)).toEqual(normal);
        expect(viaEditor(normal)).toEqual(normal);
      }),
      { numRuns: 400 },
    );
  });

  it('the count of the open text, taken without converting it, is the count of what a push stores', () => {
    const schema = getSchema(editorExtensions());
    fc.assert(
      fc.property(richDocArb, (content) => {
        const doc = schema.nodeFromJSON(blocksToEditorDoc(content));
        expect(countWordsInEditor(doc)).toBe(countWordsInBlocks(editorDocToBlocks(doc.toJSON() as EditorNode)));
      }),
      { numRuns: 400 },
    );
  });
});
