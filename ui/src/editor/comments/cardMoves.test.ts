import { getSchema } from '@tiptap/core';
import { EditorState, type Transaction } from '@tiptap/pm/state';
import { describe, expect, it } from 'vitest';
import { blocksToEditorDoc } from '../convert';
import { editorExtensions } from '../schema/extensions';
import { cardMoves } from './cardMoves';
import { commentRanges } from './commentPlugin';

const schema = getSchema(editorExtensions());
const id = '5d2c4b3a-1f0e-4d9c-8b7a-695847362514';
// Three paragraphs, the comment in the middle one after "Mid ".
const doc = schema.nodeFromJSON(
  blocksToEditorDoc({
    blocks: [
      { type: 'paragraph', attrs: {}, spans: [{ text: 'First block.' }] },
      { type: 'paragraph', attrs: {}, spans: [{ text: 'Mid ' }, { text: 'noted', marks: [{ type: 'comment', id }] }, { text: ' end.' }] },
      { type: 'paragraph', attrs: {}, spans: [{ text: 'Last block.' }] },
    ],
  }),
);
const state = EditorState.create({ schema, doc });
const start = commentRanges(doc).get(id)!.from;
const midBlock = 1 + doc.child(0).nodeSize;

const CASES: Array<[string, (tr: Transaction) => void, { place: boolean; block: number | null }]> = [
  ['a key after the comment, in its block', (tr) => tr.insertText('x', start + 7), { place: false, block: null }],
  ['a key in a block below', (tr) => tr.insertText('x', doc.content.size - 2), { place: false, block: null }],
  ['a key in a block above, which only its height can move', (tr) => tr.insertText('x', 3), { place: false, block: 0 }],
  ['a key before the comment in its own block', (tr) => tr.insertText('x', midBlock + 1), { place: true, block: null }],
  ['a new paragraph above', (tr) => tr.split(3), { place: true, block: null }],
  ['a block above deleted', (tr) => tr.delete(0, doc.child(0).nodeSize), { place: true, block: null }],
];

describe('which changes move the comment cards', () => {
  it.each(CASES)('%s', (_name, edit, expected) => {
    const tr = state.tr;
    edit(tr);
    expect(cardMoves(tr, commentRanges(tr.doc))).toEqual(expected);
  });
});
