// @vitest-environment jsdom
// Answers of the spelling core may overlap (the window sends calls at once
// and the core checks on its pool): an answer to a question asked before a
// reset must not fill the new cache.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { editorExtensions } from '../schema/extensions';
import { acceptWord, setSpellCheckCall, setSpellingEnabled } from './spellcheck';

interface Asked {
  words: string[];
  answer: (misspelled: string[]) => void;
}

function fakeCore(): Asked[] {
  const asked: Asked[] = [];
  setSpellCheckCall((words) => new Promise((answer) => asked.push({ words, answer })));
  return asked;
}

const marked = (editor: Editor) => [...editor.view.dom.querySelectorAll('.wm-misspelled')].map((e) => e.textContent);

describe('spell checking', () => {
  let editor: Editor | null = null;
  afterEach(() => {
    editor?.destroy();
    vi.useRealTimers();
  });

  it('drops an answer asked before a language change, toggle or dictionary change', async () => {
    vi.useFakeTimers();
    const asked = fakeCore();
    setSpellingEnabled(true);
    editor = new Editor({ extensions: editorExtensions(), content: '<p>hola teh</p>' });
    await vi.advanceTimersByTimeAsync(300);
    expect(asked).toHaveLength(1);
    const old = asked[0];

    // The language changes while that answer is on its way.
    setSpellingEnabled(true);
    expect(asked).toHaveLength(2);
    asked[1].answer(['teh']);
    await vi.advanceTimersByTimeAsync(0);
    expect(marked(editor)).toEqual(['teh']);
    old.answer(['hola', 'teh']);
    await vi.advanceTimersByTimeAsync(0);
    expect(marked(editor)).toEqual(['teh']);

    // Nor does it come back through the cache on the next check.
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, ' x');
    await vi.advanceTimersByTimeAsync(2000);
    for (const q of asked.slice(2)) q.answer([]);
    await vi.advanceTimersByTimeAsync(2000);
    expect(marked(editor)).toEqual(['teh']);

    // A word added to the dictionary stays accepted when an older answer lists it.
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, ' zorblax');
    await vi.advanceTimersByTimeAsync(600);
    const before = asked[asked.length - 1];
    expect(before.words).toContain('zorblax');
    acceptWord('zorblax', 'dictionary');
    before.answer(['zorblax']);
    await vi.advanceTimersByTimeAsync(2000);
    for (const q of asked.slice(asked.indexOf(before) + 1)) q.answer([]);
    await vi.advanceTimersByTimeAsync(2000);
    expect(marked(editor)).toEqual(['teh']);
  });

  it('marks nothing while off, and a failed call leaves the words to be asked again', async () => {
    vi.useFakeTimers();
    const asked = fakeCore();
    setSpellingEnabled(true);
    editor = new Editor({ extensions: editorExtensions(), content: '<p>teh</p>' });
    await vi.advanceTimersByTimeAsync(300);
    asked[0].answer(['teh']);
    await vi.advanceTimersByTimeAsync(0);
    expect(marked(editor)).toEqual(['teh']);
    setSpellingEnabled(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(marked(editor)).toEqual([]);

    setSpellCheckCall(() => Promise.reject(new Error('gone')));
    setSpellingEnabled(true);
    await vi.advanceTimersByTimeAsync(0);
    const again = fakeCore();
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, ' ');
    await vi.advanceTimersByTimeAsync(600);
    expect(again[0].words).toEqual(['teh']);
  });
});
