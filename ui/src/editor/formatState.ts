// The formatting at the cursor, for the format bar.
import type { Editor } from '@tiptap/core';
import { NodeSelection } from '@tiptap/pm/state';
import { NUMERIC_PARA_ATTRS } from './richDoc';
import { finiteNumber } from './safeValues';

export interface FormatState {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  code: boolean;
  align: string;
  fontFamily?: string;
  fontSize?: number;
  color?: string;
  highlight?: string;
  paragraphStyle?: string;
  blockType?: string;
  headingLevel?: number;
  paragraphAttrs: Record<string, number>;
}

export const EMPTY_FORMAT_STATE: FormatState = {
  bold: false,
  italic: false,
  underline: false,
  strike: false,
  code: false,
  align: 'left',
  paragraphAttrs: {},
};

function pictureAlign(editor: Editor): string | null {
  const selection = editor.state.selection;
  if (!(selection instanceof NodeSelection) || selection.node.type.name !== 'textImage') return null;
  const image = (selection.node.attrs.image ?? {}) as { layout?: string; align?: string };
  if (image.layout === 'wrap') return image.align ?? 'left';
  if (!image.layout || image.layout === 'line') return image.align ?? 'center';
  return null;
}

function alignOf(editor: Editor): string {
  const picture = pictureAlign(editor);
  if (picture) return picture;
  for (const align of ['center', 'right', 'justify']) if (editor.isActive({ textAlign: align })) return align;
  if (editor.isActive('blockquote') && !editor.isActive({ textAlign: 'left' })) return 'center';
  return 'left';
}

export function formatStateOf(editor: Editor): FormatState {
  const style = editor.getAttributes('textStyle');
  const highlight = editor.getAttributes('highlight');
  const block = editor.isActive('heading') ? editor.getAttributes('heading') : editor.getAttributes('paragraph');
  const paragraphAttrs: Record<string, number> = {};
  for (const [stored, name] of NUMERIC_PARA_ATTRS) {
    const n = finiteNumber(block[name]);
    if (n !== null) paragraphAttrs[stored] = n;
  }
  const state: FormatState = {
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    code: editor.isActive('code'),
    align: alignOf(editor),
    paragraphAttrs,
  };
  if (typeof style.fontFamily === 'string') state.fontFamily = style.fontFamily;
  if (typeof style.pt === 'number' && style.pt !== 0) state.fontSize = style.pt;
  if (typeof style.color === 'string') state.color = style.color;
  if (typeof highlight.color === 'string') state.highlight = highlight.color;
  if (typeof block.style === 'string' && block.style) state.paragraphStyle = block.style;
  const blockType = ['heading', 'blockquote', 'codeBlock', 'paragraph'].find((type) => editor.isActive(type));
  if (blockType) state.blockType = blockType;
  if (editor.isActive('heading') && typeof block.level === 'number') state.headingLevel = block.level;
  return state;
}

/** The value the format bar's style list shows. */
export function blockStyleId(state: FormatState): string {
  if (state.blockType === 'heading' && state.headingLevel) return `heading_${state.headingLevel}`;
  if (state.blockType === 'blockquote') return 'quote';
  if (state.blockType === 'codeBlock') return 'code_block';
  return state.paragraphStyle ?? '';
}

export function sameFormatState(a: FormatState, b: FormatState): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}
