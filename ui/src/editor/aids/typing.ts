// Typographic replacements while typing: em dash, smart quotes, ellipsis and
// the dialogue dash. Input rules are off in the editor (typed markup must
// format nothing), so these listen to the typed text directly.
import { Extension } from '@tiptap/core';
import { Plugin, type EditorState } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { smartTypography } from '../smartTypography';

const PICTURE = '\uFFFC';

/** Whether the cursor stands in code: a code block or text with the code mark. */
export function inCode(state: EditorState, pos = state.selection.from): boolean {
  const $pos = state.doc.resolve(pos);
  if ($pos.parent.type.spec.code) return true;
  const marks = state.storedMarks ?? $pos.marks();
  return marks.some((m) => m.type.name === 'code');
}

/** The paragraph's text from its start to the cursor, a picture standing as U+FFFC. */
export function textBefore(state: EditorState, pos = state.selection.from): string {
  const $pos = state.doc.resolve(pos);
  return $pos.parent.textBetween(0, $pos.parentOffset, undefined, PICTURE);
}

const OPENS_AFTER = /(?:^|[\s([{«“‘—–\-/\uFFFC])$/u;

/** The quote to type for `typed` ('"' or "'") after the text before the cursor. */
export function smartQuote(typed: string, before: string, style: string): string {
  const opening = OPENS_AFTER.test(before);
  if (typed === "'") return opening ? '‘' : '’';
  if (style !== 'angular') return opening ? '“' : '”';
  const levels: string[] = [];
  for (const ch of before) {
    if (ch === '«' || ch === '“') levels.push(ch);
    else if ((ch === '»' || ch === '”') && levels.length) levels.pop();
  }
  const innermost = levels[levels.length - 1];
  if (opening) return innermost === '«' ? '“' : '«';
  return innermost === '“' ? '”' : '»';
}

function replaceTyped(view: EditorView, from: number, to: number, text: string): true {
  view.dispatch(view.state.tr.insertText(text, from, to).scrollIntoView());
  return true;
}

export const WmEmDash = Extension.create({
  name: 'wmEmDash',
  addProseMirrorPlugins() {
    return [
      new Plugin({
        props: {
          handleTextInput(view, from, to, text) {
            if (text !== '-' || from !== to || inCode(view.state, from)) return false;
            if (!textBefore(view.state, from).endsWith('-')) return false;
            return replaceTyped(view, from - 1, to, '—');
          },
        },
      }),
    ];
  },
});

export const WmSmartTypography = Extension.create({
  name: 'wmSmartTypography',
  addProseMirrorPlugins() {
    return [
      new Plugin({
        props: {
          handleTextInput(view, from, to, text) {
            if (text.length !== 1 || inCode(view.state, from)) return false;
            const options = smartTypography();
            const before = textBefore(view.state, from);
            if ((text === '"' || text === "'") && options.quotes !== 'off') {
              return replaceTyped(view, from, to, smartQuote(text, before, options.quotes));
            }
            if (from !== to) return false;
            if (text === '.' && options.ellipsis && before.endsWith('..')) return replaceTyped(view, from - 2, to, '…');
            if (text === ' ' && options.dialogueDash && before === '-') return replaceTyped(view, from - 1, to, '—');
            return false;
          },
        },
      }),
    ];
  },
});
