// The operations one editor offers the workspace and the format bar. Every
// operation that changes the text works on the selection and gives the
// focus back to the editor.
import type { Editor } from '@tiptap/core';
import type { Comment } from './comments/comment';
import { newComment } from './comments/comment';
import { joinBrokenLinesInEditor } from './aids/joinLines';
import { alignPicture, pictureInsertionOf, selectedPicture } from './pictures/pictureEditing';
import type { PictureAlign } from './pictures/pictureRecord';
import { safeHex } from './safeValues';
import { applyQuote, currentQuoteStyle, insertSceneBreak, removeQuote } from '../ornaments/ornamentEditing';

export interface EditorApi {
  setBold(): void;
  setItalic(): void;
  setUnderline(): void;
  setStrike(): void;
  setAlign(alignment: string): void;
  setFontFamily(name: string): void;
  setFontSize(pt: number): void;
  setColor(hex: string): void;
  unsetColor(): void;
  setHighlight(hex: string): void;
  unsetHighlight(): void;
  applyBlockStyle(id: string): void;
  applyCharacterStyle(id: string): void;
  applyParagraphAttrs(attrs: Record<string, unknown>): void;
  resetParagraphAttrs(): void;
  addComment(): string | null;
  insertSceneBreak(design: string): boolean;
  applyQuote(style: string): boolean;
  removeQuote(): boolean;
  getQuoteStyle(): string | null;
  undo(): boolean;
  redo(): boolean;
  selectAll(): boolean;
  /** Cut or copy the selection through the web view's own commands. */
  clipboard(command: 'cut' | 'copy'): boolean;
  /** Pastes what the clipboard holds; false when it cannot be read. */
  paste(): Promise<boolean>;
  focus(): void;
  /** Focuses the text at once and types text at the selection as keys would: a line break starts a new paragraph. */
  typeText(text: string): void;
  flush(): Promise<void>;
  /** Later parts add the writing aids and pictures here. */
  joinBrokenLines?(): number;
  insertImage?(): boolean;
  /** The document this editor shows; absent where one editor shows several. */
  readonly documentId?: string;
}

export interface EditorApiContext {
  editable: () => boolean;
  comments: () => Comment[] | null;
  onCommentsChange: (comments: Comment[]) => void;
  /** The new comment becomes the active one, its card open for typing. */
  onCommentAdded?: (id: string) => void;
  flush: () => Promise<void>;
  documentId?: string;
}

const STORED_TO_EDITOR: Record<string, string> = {
  line_height: 'lineHeight',
  space_before: 'spaceBefore',
  space_after: 'spaceAfter',
  indent_left: 'indentLeft',
  indent_right: 'indentRight',
  indent_first: 'indentFirst',
  style: 'style',
  align: 'textAlign',
};

function alignSelectedPicture(editor: Editor, alignment: string): boolean {
  const picture = selectedPicture(editor.state);
  if (!picture || picture.layout === 'inline' || alignment === 'justify') return false;
  const tr = alignPicture(editor.state, picture, alignment as PictureAlign);
  if (tr) editor.view.dispatch(tr);
  editor.commands.focus();
  return true;
}

function commentRange(editor: Editor): { from: number; to: number } | null {
  const { from, to } = editor.state.selection;
  if (from !== to) return { from, to };
  const dom = window.getSelection();
  if (!dom || dom.isCollapsed || !dom.anchorNode || !editor.view.dom.contains(dom.anchorNode)) return null;
  try {
    const a = editor.view.posAtDOM(dom.anchorNode, dom.anchorOffset);
    const b = editor.view.posAtDOM(dom.focusNode!, dom.focusOffset);
    return a === b ? null : { from: Math.min(a, b), to: Math.max(a, b) };
  } catch {
    return null;
  }
}

export function makeEditorApi(editor: Editor, context: EditorApiContext): EditorApi {
  const chain = () => editor.chain().focus();
  const inQuote = () => editor.isActive('blockquote');
  return {
    documentId: context.documentId,
    setBold: () => void chain().toggleBold().run(),
    setItalic: () => void chain().toggleItalic().run(),
    setUnderline: () => void chain().toggleUnderline().run(),
    setStrike: () => void chain().toggleStrike().run(),
    setAlign: (alignment) => {
      if (context.editable() && alignSelectedPicture(editor, alignment)) return;
      chain().setTextAlign(alignment).run();
    },
    setFontFamily: (name) => void (name ? chain().setTextFont(name) : chain().unsetTextFont()).run(),
    setFontSize: (pt) => void editor.chain().setTextSize(pt).run(),
    setColor: (hex) => void chain().setTextColor(hex).run(),
    unsetColor: () => void chain().unsetTextColor().run(),
    setHighlight: (hex) => {
      const color = safeHex(hex);
      if (color) chain().setHighlight({ color }).run();
    },
    unsetHighlight: () => void chain().unsetHighlight().run(),
    applyBlockStyle: (id) => {
      let c = chain();
      if (inQuote()) c = c.lift('blockquote');
      const heading = /^heading_(.*)$/.exec(id);
      if (heading) {
        const n = Number.parseInt(heading[1], 10);
        const level = (Number.isNaN(n) ? 1 : Math.min(6, Math.max(1, n))) as 1 | 2 | 3 | 4 | 5 | 6;
        c.setHeading({ level }).run();
      } else if (id === 'code_block') {
        c.toggleCodeBlock().run();
      } else {
        c.setParagraph().updateAttributes('paragraph', { style: id === '' || id === 'paragraph' ? null : id }).run();
      }
    },
    applyCharacterStyle: (id) => {
      const c = chain();
      const actions: Record<string, () => boolean> = {
        emphasis: () => c.toggleItalic().run(),
        strong: () => c.toggleBold().run(),
        code: () => c.toggleCode().run(),
        underline: () => c.toggleUnderline().run(),
        strikethrough: () => c.toggleStrike().run(),
        highlight: () => c.toggleHighlight({ color: '#ffff00' }).run(),
      };
      actions[id]?.();
    },
    applyParagraphAttrs: (attrs) => {
      const out: Record<string, unknown> = {};
      for (const [stored, value] of Object.entries(attrs)) {
        const name = STORED_TO_EDITOR[stored];
        if (name && value !== undefined) out[name] = value;
      }
      chain().updateParagraphAttrs(out).run();
    },
    resetParagraphAttrs: () => void chain().resetParagraphAttrs().run(),
    addComment: () => {
      const comments = context.comments();
      if (!context.editable() || !comments) return null;
      const range = commentRange(editor);
      if (!range) return null;
      const comment = newComment();
      editor.chain().focus().setTextSelection(range).setMark('comment', { id: comment.id }).run();
      context.onCommentsChange([...comments, comment]);
      context.onCommentAdded?.(comment.id);
      return comment.id;
    },
    insertSceneBreak: (design) => {
      if (!context.editable()) return false;
      editor.view.dispatch(insertSceneBreak(editor.state, design));
      editor.commands.focus();
      return true;
    },
    applyQuote: (style) => {
      if (!context.editable()) return false;
      editor.view.dispatch(applyQuote(editor.state, style));
      editor.commands.focus();
      return true;
    },
    removeQuote: () => {
      const tr = context.editable() ? removeQuote(editor.state) : null;
      if (tr) editor.view.dispatch(tr);
      editor.commands.focus();
      return !!tr;
    },
    getQuoteStyle: () => currentQuoteStyle(editor.state),
    undo: () => chain().undo().run(),
    redo: () => chain().redo().run(),
    selectAll: () => chain().selectAll().run(),
    clipboard: (command) => {
      editor.commands.focus();
      return document.execCommand(command);
    },
    paste: async () => {
      if (!context.editable()) return false;
      const clipboard = navigator.clipboard;
      if (!clipboard) return false;
      try {
        if (typeof clipboard.read === 'function') {
          for (const item of await clipboard.read()) {
            if (item.types.includes('text/html')) {
              const html = await (await item.getType('text/html')).text();
              editor.commands.focus();
              editor.view.pasteHTML(html);
              return true;
            }
          }
        }
        const text = await clipboard.readText();
        editor.commands.focus();
        editor.view.pasteText(text);
        return true;
      } catch {
        return false;
      }
    },
    focus: () => {
      if (!editor.isDestroyed) editor.commands.focus();
    },
    typeText: (text) => {
      if (editor.isDestroyed || !context.editable()) return;
      // At once, not on the next frame: the keys that follow must find the text focused.
      editor.view.focus();
      if (!text) return;
      let run = chain();
      text.split('\n').forEach((line, i) => {
        if (i) run = run.splitBlock();
        if (line) run = run.command(({ tr }) => !!tr.insertText(line));
      });
      run.scrollIntoView().run();
    },
    flush: context.flush,
    joinBrokenLines: () => joinBrokenLinesInEditor(editor),
    insertImage: () => {
      const insertion = pictureInsertionOf(editor);
      if (!context.editable() || !insertion) return false;
      insertion.insert();
      return true;
    },
  };
}

