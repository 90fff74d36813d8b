// @vitest-environment jsdom
// The core answers a suggestion call within a short budget and keeps a late
// answer for the next call: the menu asks again while it stays open.
import { Editor } from '@tiptap/core';
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, it, vi } from 'vitest';
import { spellingApi } from '../../api/api';
import { editorExtensions } from '../schema/extensions';
import { SpellMenu } from './EditorAids';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it('shows the suggestions a later call brings after an empty first answer', async () => {
  vi.useFakeTimers();
  const answers = [[], [], ['the']];
  const suggest = vi.spyOn(spellingApi, 'spellSuggest').mockImplementation(async () => answers.shift() ?? ['the']);
  const editor = new Editor({ extensions: editorExtensions(), content: '<p>teh</p>' });
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  await act(async () => root.render(<SpellMenu editor={editor} menu={{ x: 10, y: 10, from: 1, to: 4, word: 'teh' }} onClose={() => undefined} />));
  expect(document.body.textContent).toContain('No suggestions');
  await act(async () => vi.advanceTimersByTimeAsync(2000));
  expect(suggest).toHaveBeenCalledTimes(3);
  expect(document.body.textContent).toContain('the');
  expect(document.body.textContent).not.toContain('No suggestions');
  await act(async () => vi.advanceTimersByTimeAsync(20000));
  expect(suggest).toHaveBeenCalledTimes(3);
  act(() => root.unmount());
  editor.destroy();
});
