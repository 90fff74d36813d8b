// Typed characters go into the document through the editor itself, never
// through the browser's own insertion that the editor reads back from the
// page afterwards. Read back, a character typed into a new paragraph while
// the browser was still placing the caret there could land after the caret
// (Chromium left the caret before it), and every key after it was then
// typed in front of it: at a fast typist's pace paragraphs lost their first
// letters or came out of order. Inserting from the editor's own selection
// keeps every character where it was typed, whatever the pace.
import { Extension } from '@tiptap/core';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';

/** Inserts one typed character as the editor's own keypress path would; false leaves the key to the browser. */
export function insertTyped(view: EditorView, event: KeyboardEvent): boolean {
  if (view.composing || event.isComposing || !view.editable) return false;
  if (!event.charCode || (event.ctrlKey && !event.altKey) || event.metaKey) return false;
  const text = String.fromCodePoint(event.charCode);
  if (/[\r\n]/.test(text)) return false;
  const { from, to } = view.state.selection;
  const deflt = () => view.state.tr.insertText(text).scrollIntoView();
  if (!view.someProp('handleTextInput', (f) => f(view, from, to, text, deflt))) view.dispatch(deflt());
  return true;
}

export const TypedText = Extension.create({
  name: 'wmTypedText',
  addProseMirrorPlugins() {
    return [new Plugin({ key: new PluginKey('wmTypedText'), props: { handleKeyPress: insertTyped } })];
  },
});
