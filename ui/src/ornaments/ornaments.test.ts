// @vitest-environment jsdom
import { Editor, type JSONContent } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import { afterEach, describe, expect, it } from 'vitest';
import { editorExtensions } from '../editor/schema/extensions';
import { SPANISH_TABLE } from '../i18n/es';
import { drawDesign, drawingToSvg, quoteMarkOf, QUOTE_STYLES, SCENE_BREAK_CATALOGUE, sceneBreakDesign } from './catalogue';
import { applyQuote, changeSceneBreak, insertSceneBreak, removeQuote } from './ornamentEditing';
import { popoverPlacement } from './SceneBreakPopover';

const editors: Editor[] = [];
afterEach(() => {
  while (editors.length) editors.pop()!.destroy();
});

const p = (text = '', attrs?: Record<string, unknown>): JSONContent => ({ type: 'paragraph', ...(attrs ? { attrs } : {}), ...(text ? { content: [{ type: 'text', text }] } : {}) });

function open(content: JSONContent[]): Editor {
  const editor = new Editor({ element: document.createElement('div'), extensions: editorExtensions(), content: { type: 'doc', content }, injectCSS: false });
  editors.push(editor);
  return editor;
}

/** The document as [type, text, design or alignment] rows per top-level block. */
const shape = (editor: Editor) =>
  (editor.getJSON().content ?? []).map((b) => {
    const text = (n: JSONContent): string => n.text ?? (n.content ?? []).map(text).join('|');
    return [b.type, text(b), b.attrs?.design ?? b.attrs?.textAlign ?? null];
  });

/** Puts the cursor at the offset of the text `marker` first found, plus `offset`. */
function cursorAt(editor: Editor, marker: string, offset = 0, to?: [string, number]) {
  const find = (m: string, o: number) => {
    let at = -1;
    editor.state.doc.descendants((node, pos) => {
      if (at < 0 && node.isText && node.text!.includes(m)) at = pos + node.text!.indexOf(m) + o;
    });
    return at;
  };
  const from = find(marker, offset);
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, from, to ? find(...to) : from)));
}

const run = (editor: Editor, make: (e: Editor) => ReturnType<typeof insertSceneBreak> | null) => {
  const tr = make(editor);
  if (tr) editor.view.dispatch(tr);
};
const cursorParagraphText = (editor: Editor) => editor.state.selection.$head.parent.textContent;

describe('scene breaks in the text', () => {
  it('replaces an empty paragraph, splits in the middle, goes before at the start and after at the end', () => {
    const empty = open([p('one'), p('', { textAlign: 'center' })]);
    empty.commands.setTextSelection(empty.state.doc.content.size - 1);
    run(empty, (e) => insertSceneBreak(e.state, 'wave'));
    expect(shape(empty)).toEqual([['paragraph', 'one', null], ['horizontalRule', '', 'wave'], ['paragraph', '', 'center']]);

    const middle = open([p('abcdef')]);
    cursorAt(middle, 'abc', 3);
    run(middle, (e) => insertSceneBreak(e.state, ''));
    expect(shape(middle).map((r) => r.slice(0, 2))).toEqual([['paragraph', 'abc'], ['horizontalRule', ''], ['paragraph', 'def']]);
    expect(cursorParagraphText(middle)).toBe('def');

    const start = open([p('abc')]);
    cursorAt(start, 'abc', 0);
    run(start, (e) => insertSceneBreak(e.state, ''));
    expect(shape(start).map((r) => r[0])).toEqual(['horizontalRule', 'paragraph']);

    const end = open([p('abc')]);
    cursorAt(end, 'abc', 3);
    run(end, (e) => insertSceneBreak(e.state, ''));
    expect(shape(end).map((r) => r.slice(0, 2))).toEqual([['paragraph', 'abc'], ['horizontalRule', ''], ['paragraph', '']]);
    expect(end.state.selection.$head.parent.type.name).toBe('paragraph');
    expect(end.state.selection.$head.index(0)).toBe(2);

    // One put right before another scene break gets an empty paragraph between the two.
    const before = open([p(''), { type: 'horizontalRule', attrs: { design: '' } }]);
    before.commands.setTextSelection(1);
    run(before, (e) => insertSceneBreak(e.state, 'wave'));
    expect(shape(before).map((r) => r[0])).toEqual(['horizontalRule', 'paragraph', 'horizontalRule']);
  });

  it('changes one scene break or removes it', () => {
    const editor = open([p('a'), { type: 'horizontalRule', attrs: { design: 'wave' } }, p('b')]);
    const pos = editor.state.doc.child(0).nodeSize;
    run(editor, (e) => changeSceneBreak(e.state, pos, 'heart'));
    expect(shape(editor)[1]).toEqual(['horizontalRule', '', 'heart']);
    run(editor, (e) => changeSceneBreak(e.state, pos, null));
    expect(shape(editor).map((r) => r[0])).toEqual(['paragraph', 'paragraph']);
    expect(changeSceneBreak(editor.state, 1, 'x')).toBeNull();
  });
});

describe('quote styles in the text', () => {
  it('rebuilds a heading and a list into one quote, then only restyles it', () => {
    const list = { type: 'bulletList', content: ['one', 'two', 'three'].map((t) => ({ type: 'listItem', content: [p(t)] })) };
    const editor = open([{ type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'Title' }] }, list]);
    cursorAt(editor, 'Title', 2, ['three', 2]);
    run(editor, (e) => applyQuote(e.state, 'pull'));
    expect(shape(editor)).toEqual([['blockquote', 'Title|one|two|three', 'pull'], ['paragraph', '', null]]);
    expect(editor.state.selection.$from.parent.textContent).toBe('Title');
    expect(editor.state.selection.$from.parentOffset).toBe(2);
    expect(editor.state.selection.$to.parent.textContent).toBe('three');
    cursorAt(editor, 'two', 1);
    run(editor, (e) => applyQuote(e.state, 'framed'));
    expect(shape(editor)[0]).toEqual(['blockquote', 'Title|one|two|three', 'framed']);
  });

  it('adds an empty quote after a lone scene break', () => {
    const editor = open([p('a'), { type: 'horizontalRule', attrs: { design: '' } }, p('b')]);
    editor.commands.setNodeSelection(editor.state.doc.child(0).nodeSize);
    run(editor, (e) => applyQuote(e.state, 'minimal'));
    expect(shape(editor).map((r) => r.slice(0, 2))).toEqual([['paragraph', 'a'], ['horizontalRule', ''], ['blockquote', ''], ['paragraph', 'b']]);
  });

  it('keeps a centred quote centred when its formatting is removed', () => {
    const editor = open([{ type: 'blockquote', attrs: { design: 'classic', textAlign: 'center' }, content: [p('x'), p('y')] }, p('z')]);
    cursorAt(editor, 'x', 0, ['y', 1]);
    run(editor, (e) => removeQuote(e.state));
    expect(shape(editor)).toEqual([['paragraph', 'x', 'center'], ['paragraph', 'y', 'center'], ['paragraph', 'z', null]]);
    expect(removeQuote(editor.state)).toBeNull();
  });
});

describe('the ornament catalogue', () => {
  it('draws unknown designs as the line and unknown quote styles as classic', () => {
    expect([sceneBreakDesign('').id, sceneBreakDesign('no-such').id]).toEqual(['line', 'line']);
    expect(drawDesign('nope').querySelector('path')?.getAttribute('d')).toBe('M5 5L2805 5L2805 28L5 28Z');
    expect(quoteMarkOf('ornamental').id).toBe('leaf');
    expect(quoteMarkOf('nope').id).toBe('open');
    expect(drawingToSvg({ id: 'x', w: 800, h: 10, parts: [{ d: 'M0 0', s: 12 }] }).getAttribute('width')).toBe('2.00em');
    const wave = drawingToSvg(sceneBreakDesign('wave')).querySelector('path')!;
    expect([wave.getAttribute('fill'), wave.getAttribute('stroke-width')]).toEqual(['none', '35']);
    expect(drawingToSvg(sceneBreakDesign('ring-dot')).querySelector('path')!.getAttribute('fill-rule')).toBe('evenodd');
  });

  it('holds 191 designs in 11 groups, each name with a Spanish entry', () => {
    expect([SCENE_BREAK_CATALOGUE.designs.length, SCENE_BREAK_CATALOGUE.groups.length]).toEqual([191, 11]);
    const names = [...SCENE_BREAK_CATALOGUE.groups, ...SCENE_BREAK_CATALOGUE.designs, ...QUOTE_STYLES].map((x) => x.name);
    expect(names.filter((name) => !Object.prototype.hasOwnProperty.call(SPANISH_TABLE, name))).toEqual([]);
  });
});

describe('the popover over a scene break', () => {
  it('opens below when it fits, above near the bottom, and stays inside the window', () => {
    const below = popoverPlacement({ top: 100, bottom: 130, left: 400, right: 600 }, 1120, 720);
    expect(below).toEqual({ left: 150, top: 140, width: 700, height: 440 });
    const above = popoverPlacement({ top: 600, bottom: 630, left: 1000, right: 1100 }, 1120, 720);
    expect([above.top + above.height, above.left + above.width]).toEqual([590, 1110]);
  });
});
