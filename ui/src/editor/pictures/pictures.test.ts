// @vitest-environment jsdom
import { Editor, type JSONContent } from '@tiptap/core';
import { undo } from '@tiptap/pm/history';
import { NodeSelection, TextSelection } from '@tiptap/pm/state';
import { afterEach, describe, expect, it } from 'vitest';
import { editorExtensions } from '../schema/extensions';
import { acrossFloating, changePictureLayout, insertPicture, selectedPicture } from './pictureEditing';
import { checkPictureRecord } from './pictureRecord';
import { chooseEncoding, declaredType, sniffFormat } from './preparePicture';
import { followAlign, movePicture } from './pictureDrag';
import { resizedWidth } from './pictureView';

const ID = '0b6f3c2e-1d4a-4e8b-9f2c-7a5d3e1b0c9f';
const pic = (extra: Record<string, unknown> = {}) => ({ id: ID, ratio: 2, width: 0.5, ...extra });

describe('checkPictureRecord', () => {
  it.each([
    ['an unknown layout', pic({ layout: 'zzz' })],
    ['an unknown alignment', pic({ align: 'middle' })],
    ['a width that is text', pic({ width: '0.5' })],
    ['a non-boolean whole', pic({ layout: 'page', whole: 'yes' })],
    ['an infinite offset', pic({ layout: 'behind', x: Infinity })],
    ['no id', { ratio: 1, width: 1 }],
    ['a layout on a picture in the sentence', pic({ layout: 'line' })],
  ])('refuses %s', (_name, record) => {
    expect(checkPictureRecord(record, _name.includes('sentence'))).toBeNull();
  });

  it('clamps numbers to their ranges and leaves out unknown members', () => {
    expect(checkPictureRecord(pic({ width: 3, opacity: 0, extra: 1 }), false)).toEqual({ id: ID, ratio: 2, width: 1, opacity: 0.05 });
    expect(checkPictureRecord(pic({ layout: 'wrap', width: 0.9 }), false)?.width).toBe(0.75);
    expect(checkPictureRecord(pic({ layout: 'behind', width: 1.3 }), false)?.width).toBe(1.3);
  });
});

describe('preparing a picture', () => {
  it('takes the type from the extension only when none is declared', () => {
    expect(declaredType({ name: 'a.PNG', type: '' })).toBe('image/png');
    expect(declaredType({ name: 'a.png', type: 'text/plain' })).toBeNull();
    expect(declaredType({ name: 'notes.txt', type: '' })).toBeNull();
  });

  it('reads the real format from the first bytes', () => {
    const bytes = (text: string) => new Uint8Array([...text].map((c) => c.charCodeAt(0)));
    expect(sniffFormat(bytes('RIFF\0\0\0\0WEBP'))).toBe('image/webp');
    expect(sniffFormat(new Uint8Array([0xff, 0xd8, 0xff, 0xe0]))).toBe('image/jpeg');
    expect(sniffFormat(bytes('<svg xmlns='))).toBeNull();
  });

  it('falls back to JPEG when the web view answers PNG for WebP, and refuses what is still too large', () => {
    const canvas = (answers: Record<string, string>) => ({ toDataURL: (type: string) => answers[type] ?? 'data:image/png;base64,AAAA' });
    expect(chooseEncoding(canvas({ 'image/jpeg': 'data:image/jpeg;base64,AAAA' }))).toBe('data:image/jpeg;base64,AAAA');
    expect(chooseEncoding(canvas({ 'image/webp': 'data:image/webp;base64,AAAA' }))).toBe('data:image/webp;base64,AAAA');
    const huge = `data:image/jpeg;base64,${'A'.repeat(12 * 1024 * 1024)}`;
    expect(chooseEncoding(canvas({ 'image/jpeg': huge }))).toBeNull();
  });

  it('snaps a resized width and keeps it in range', () => {
    expect(resizedWidth(0.4, 52, 500, 1)).toBe(0.5);
    expect(resizedWidth(0.7, 200, 500, 0.75)).toBe(0.75);
  });
});

describe('inserting and changing layouts', () => {
  let editor: Editor | null = null;
  afterEach(() => editor?.destroy());
  const make = (html: string) => (editor = new Editor({ extensions: editorExtensions(), content: html }));
  const kinds = (e: Editor) => {
    const out: string[] = [];
    e.state.doc.forEach((n) => out.push(n.type.name === 'paragraph' ? `p:${n.textContent}` : n.type.name));
    return out;
  };

  it.each([
    ['into an empty paragraph, replacing it', '<p>One</p><p></p><p>Two</p>', 6, ['p:One', 'textImage', 'p:Two']],
    ['at the start of a paragraph, above it', '<p>One</p><p>Two</p>', 6, ['p:One', 'textImage', 'p:Two']],
    ['in the middle of the last paragraph, after it with a new empty one', '<p>One</p><p>Two</p>', 7, ['p:One', 'p:Two', 'textImage', 'p:']],
  ])('goes %s', (_name, html, pos, shape) => {
    const e = make(html);
    e.view.dispatch(e.state.tr.setSelection(TextSelection.create(e.state.doc, pos)));
    e.view.dispatch(insertPicture(e.state, pic())!);
    expect(kinds(e)).toEqual(shape);
    expect(selectedPicture(e.state)?.image).toEqual(pic());
  });

  it('converts the record between layouts', () => {
    const e = make('<p>One</p><p>Two</p>');
    e.view.dispatch(e.state.tr.setSelection(TextSelection.create(e.state.doc, 1)));
    e.view.dispatch(insertPicture(e.state, pic({ width: 0.9 }))!);
    const step = (layout: Parameters<typeof changePictureLayout>[2]) => {
      e.view.dispatch(changePictureLayout(e.state, selectedPicture(e.state)!, layout)!);
      return selectedPicture(e.state)!.image;
    };
    expect(step('wrap')).toEqual({ id: ID, ratio: 2, width: 0.5, layout: 'wrap', align: 'left' });
    e.view.dispatch(e.state.tr.setNodeMarkup(selectedPicture(e.state)!.pos, undefined, { image: pic({ layout: 'wrap', align: 'right', width: 0.3 }) }));
    e.view.dispatch(e.state.tr.setSelection(NodeSelection.create(e.state.doc, 0)));
    expect(step('behind')).toEqual({ id: ID, ratio: 2, width: 0.3, layout: 'behind', x: 0.7 });
    e.view.dispatch(e.state.tr.setNodeMarkup(0, undefined, { image: pic({ layout: 'behind', width: 0.8 }) }));
    e.view.dispatch(e.state.tr.setSelection(NodeSelection.create(e.state.doc, 0)));
    expect(step('inline')).toEqual({ id: ID, ratio: 2, width: 0.25 });
    expect(selectedPicture(e.state)?.layout).toBe('inline');
  });

  it('types after a selected picture instead of replacing it', () => {
    const e = make('<p>One</p>');
    e.view.dispatch(e.state.tr.setSelection(TextSelection.create(e.state.doc, 4)));
    e.view.dispatch(insertPicture(e.state, pic())!);
    const { from, to } = e.state.selection;
    e.view.someProp('handleTextInput', (f) => f(e.view, from, to, 'x', () => e.state.tr));
    expect(kinds(e)).toEqual(['p:One', 'textImage', 'p:x']);
  });

  it('leaves out a picture whose record the core could not read', () => {
    const e = make('<p>One</p>');
    e.view.dispatch(e.state.tr.insert(0, e.state.schema.nodes.textImage.create({ image: pic({ layout: 'zzz' }) })));
    expect(kinds(e)).toEqual(['p:One']);
    e.view.dispatch(e.state.tr.insert(0, e.state.schema.nodes.textImage.create({ image: pic({ width: 7 }) })));
    expect(e.state.doc.firstChild!.attrs.image.width).toBe(1);
  });
});

describe('Backspace and Delete beside floating pictures', () => {
  let editor: Editor | null = null;
  afterEach(() => editor?.destroy());
  const wrapped = () => ({ type: 'textImage', attrs: { image: pic({ layout: 'wrap', align: 'left' }) } });
  const para = (text: string) => ({ type: 'paragraph', content: text ? [{ type: 'text', text }] : [] });

  it('joins the two paragraphs across a wrapped picture and keeps it before them', () => {
    const e = (editor = new Editor({ extensions: editorExtensions(), content: { type: 'doc', content: [para('One'), wrapped(), para('Two')] } }));
    const start = 5 + 1 + 1; // inside the paragraph after "One" (5) and the picture (1)
    e.view.dispatch(e.state.tr.setSelection(TextSelection.create(e.state.doc, start)));
    e.view.dispatch(acrossFloating(e.state, true)!);
    const shape: string[] = [];
    e.state.doc.forEach((n) => shape.push(n.type.name === 'paragraph' ? `p:${n.textContent}` : n.type.name));
    expect(shape).toEqual(['textImage', 'p:OneTwo']);
    expect(e.state.selection.from).toBe(2 + 3);
  });

  it('selects a floating picture with nothing of text beyond it', () => {
    const e = (editor = new Editor({ extensions: editorExtensions(), content: { type: 'doc', content: [wrapped(), para('Two')] } }));
    e.view.dispatch(e.state.tr.setSelection(TextSelection.create(e.state.doc, 2)));
    e.view.dispatch(acrossFloating(e.state, true)!);
    expect(selectedPicture(e.state)?.layout).toBe('wrap');
  });
});

describe('moving a picture in the text', () => {
  let editor: Editor | null = null;
  afterEach(() => editor?.destroy());
  const para = (text: string) => ({ type: 'paragraph', content: text ? [{ type: 'text', text }] : [] });
  const block = (extra: Record<string, unknown> = {}) => ({ type: 'textImage', attrs: { image: pic(extra) } });
  const shape = (e: Editor) => {
    const out: string[] = [];
    e.state.doc.descendants((n) => {
      if (n.type.name === 'paragraph') out.push(`p:${n.textContent}`);
      else if (n.type.name !== 'text') out.push(n.type.name);
      return true;
    });
    return out;
  };
  const make = (content: JSONContent[]) => (editor = new Editor({ extensions: editorExtensions(), content: { type: 'doc', content } }));

  it('takes the picture out of its place and puts it at the target as one undoable step, once', () => {
    const e = make([para('One'), block(), para('Two')]);
    // To the end of the text: an empty paragraph follows it.
    e.view.dispatch(movePicture(e.state, 5, e.state.doc.content.size, pic({ align: 'right' }))!);
    expect(shape(e)).toEqual(['p:One', 'p:Two', 'textImage', 'p:']);
    expect(selectedPicture(e.state)?.image.align).toBe('right');
    undo(e.state, e.view.dispatch);
    expect(shape(e)).toEqual(['p:One', 'textImage', 'p:Two']);
  });

  it('moves a picture in the sentence into other words, and changes nothing at its own place', () => {
    const e = make([{ type: 'paragraph', content: [{ type: 'text', text: 'ab' }, { type: 'inlineImage', attrs: { image: pic() } }] }, para('cd')]);
    expect(movePicture(e.state, 3, 3, pic())).toBeNull();
    expect(movePicture(e.state, 3, 4, pic())).toBeNull();
    e.view.dispatch(movePicture(e.state, 3, 7, pic())!);
    expect(shape(e)).toEqual(['p:ab', 'p:cd', 'inlineImage']);
    expect(e.state.doc.child(1).child(1).type.name).toBe('inlineImage');
    expect(selectedPicture(e.state)?.layout).toBe('inline');
  });

  it('refuses a record the core could not read', () => {
    const e = make([para('One'), block(), para('Two')]);
    expect(movePicture(e.state, 5, 0, pic({ align: 'middle' }))).toBeNull();
  });

  it('follows the pointer to another alignment only when clearly nearer', () => {
    // Text 0..1000, picture 200 wide: centres at 100 (left), 500 (centre), 900 (right).
    expect(followAlign('center', ['left', 'center', 'right'], 880, 200, 0, 1000)).toBe('right');
    expect(followAlign('center', ['left', 'center', 'right'], 305, 200, 0, 1000)).toBe('center');
    expect(followAlign('left', ['left', 'right'], 520, 200, 0, 1000)).toBe('right');
  });
});
