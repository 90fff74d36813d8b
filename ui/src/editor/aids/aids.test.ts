// @vitest-environment jsdom
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { editorExtensions } from '../schema/extensions';
import { setSmartTypography } from '../smartTypography';
import { characterNamePattern, setCharacterNames } from './characterMarks';
import { joinBrokenLines, joinBrokenLinesInEditor } from './joinLines';
import { smartQuote } from './typing';
import { setWikiLinkTargets, suggestLinkTargets, WIKI_LINK_PATTERN } from './wikiLinks';

const WRAPPED = [
  'It was the best of times, it was the worst of times, it was the age of',
  'wisdom, it was the age of foolishness, it was the epoch of belief, it',
  'was the epoch of incredulity, it was the season of Light, it was the',
  'season of Darkness, it was the spring of hope, it was the winter of',
  'despair, we had everything before us, we had nothing before us.',
];

describe('joinBrokenLines', () => {
  it('joins a paragraph hard-wrapped at 70 characters into one', () => {
    expect(joinBrokenLines(WRAPPED.join('\r\n'))).toBe(WRAPPED.join(' '));
  });
  it.each([
    ['a short list', 'Milk\nEggs\nBread'],
    ['list items at full width', WRAPPED.map((l) => `- ${l}`).join('\n')],
  ])('leaves %s unchanged', (_name, text) => {
    const out = joinBrokenLines(text);
    expect(out.split('\n').length).toBe(text.split('\n').length);
  });
  it('joins a hyphenated break directly and keeps paragraphs apart', () => {
    const text = [...WRAPPED.slice(0, 2), 'was the epoch of incredulity, it was the season of Light, it was sea-', 'son of Darkness.', '', ...WRAPPED.slice(3)].join('\n');
    const out = joinBrokenLines(text).split('\n');
    expect(out).toHaveLength(2);
    expect(out[0]).toContain('was season of Darkness.');
  });
});

describe('typing aids', () => {
  it('nests angular quotes', () => {
    expect(smartQuote('"', '', 'angular')).toBe('«');
    expect(smartQuote('"', '«Dijo ', 'angular')).toBe('“');
    expect(smartQuote('"', '«Dijo “hola', 'angular')).toBe('”');
    expect(smartQuote('"', '«Dijo “hola”', 'angular')).toBe('»');
    expect(smartQuote("'", 'don', 'curly')).toBe('’');
    expect(smartQuote("'", 'a ', 'curly')).toBe('‘');
  });

  const typeInto = (editor: Editor, text: string) => {
    for (const ch of text) {
      const { from, to } = editor.state.selection;
      const handled = editor.view.someProp('handleTextInput', (f) => f(editor.view, from, to, ch, () => editor.state.tr));
      if (!handled) editor.view.dispatch(editor.state.tr.insertText(ch, from, to));
    }
  };
  let editor: Editor | null = null;
  afterEach(() => editor?.destroy());

  it.each([
    ['a word with two hyphens', 'a--b', 'a—b'],
    ['a dialogue dash', '- Hi', '—Hi'],
    ['three dots', 'Wait...', 'Wait…'],
  ])('replaces %s', (_name, typed, shown) => {
    setSmartTypography({ quotes: 'curly', ellipsis: true, dialogueDash: true });
    editor = new Editor({ extensions: editorExtensions(), content: '<p></p>', enableInputRules: false });
    typeInto(editor, typed);
    expect(editor.state.doc.textContent).toBe(shown);
  });

  it('changes nothing in a code block or with the ellipsis off', () => {
    setSmartTypography({ quotes: 'curly', ellipsis: false, dialogueDash: true });
    editor = new Editor({ extensions: editorExtensions(), content: '<p></p>', enableInputRules: false });
    typeInto(editor, 'a...');
    expect(editor.state.doc.textContent).toBe('a...');
    editor.destroy();
    setSmartTypography({ quotes: 'curly', ellipsis: true, dialogueDash: true });
    editor = new Editor({ extensions: editorExtensions(), content: '<pre><code></code></pre>', enableInputRules: false });
    typeInto(editor, 'a--"...');
    expect(editor.state.doc.textContent).toBe('a--"...');
  });
});

describe('character names', () => {
  it.each([
    ['ana', 'Ana vino.', ['Ana']],
    ['Ana', 'ana vino.', []],
    ['Ana María', 'Ana\u00A0María y Ana   María', ['Ana\u00A0María', 'Ana   María']],
    ['Ana', 'Anastasia', []],
    ['Ana', 'Ana_b Ana2 Ana.', ['Ana']],
  ])('%s in %s', (name, text, found) => {
    expect([...text.matchAll(characterNamePattern([name])!)].map((m) => m[0])).toEqual(found);
  });

  it('marks names in an editor and follows edits', () => {
    const editor = new Editor({ extensions: editorExtensions(), content: '<p>Ana met Bo.</p>' });
    setCharacterNames([{ id: 'a', color: '#ff0000', names: ['Ana', 'Bo'] }]);
    const marks = () => [...editor.view.dom.querySelectorAll('.wm-character')].map((e) => e.textContent);
    expect(marks()).toEqual(['Ana', 'Bo']);
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, ' Ana again');
    expect(marks()).toEqual(['Ana', 'Bo', 'Ana']);
    setCharacterNames([]);
    expect(marks()).toEqual([]);
    editor.destroy();
  });
});

describe('wiki links', () => {
  it('links to the part before the bar and skips blank targets', () => {
    expect([...'[[Mill|the mill]] [[  ]]'.matchAll(WIKI_LINK_PATTERN)].map((m) => m[1])).toEqual(['Mill', '  ']);
  });
  it('suggests titles starting with the query first, then containing it, at most 8', () => {
    const rows = ['Harbour', 'The Harbour', 'Hill', ...Array.from({ length: 10 }, (_, i) => `Chapter ${i}`)];
    setWikiLinkTargets(rows.map((title, i) => ({ id: String(i), title, kind: 'document' })));
    expect(suggestLinkTargets('har').map((t) => t.title)).toEqual(['Harbour', 'The Harbour']);
    expect(suggestLinkTargets('')).toHaveLength(8);
    setWikiLinkTargets([]);
  });
});

describe('joinBrokenLinesInEditor', () => {
  it('merges the cut paragraphs of a run and counts the joins', () => {
    const editor = new Editor({ extensions: editorExtensions(), content: WRAPPED.map((l) => `<p>${l}</p>`).join('') + '<p></p><p>Milk</p>' });
    expect(joinBrokenLinesInEditor(editor)).toBe(4);
    expect(editor.state.doc.childCount).toBe(3);
    expect(editor.state.doc.firstChild!.textContent).toBe(WRAPPED.join(' '));
    editor.destroy();
  });
});
