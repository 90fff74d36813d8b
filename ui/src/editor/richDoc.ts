// The stored rich-text form, as the core sends and receives it.

export interface TextImage {
  id: string;
  ratio: number;
  width: number;
  opacity?: number;
  layout?: 'line' | 'wrap' | 'behind' | 'front' | 'page';
  align?: 'left' | 'center' | 'right';
  x?: number;
  y?: number;
  whole?: boolean;
  [member: string]: unknown;
}

export type Mark =
  | { type: 'bold' | 'italic' | 'underline' | 'strikethrough' | 'code_span' }
  | { type: 'link'; href: string }
  | { type: 'font_family'; family: string }
  | { type: 'font_size'; pt: number }
  | { type: 'color'; hex: string }
  | { type: 'highlight'; hex: string }
  | { type: 'comment'; id: string };

/** A mark of a kind this page does not know; carried along unchanged. */
export interface OtherMark {
  type: string;
  [member: string]: unknown;
}

export interface Span {
  text: string;
  marks?: (Mark | OtherMark)[];
  image?: TextImage;
}

export interface ParaAttrs {
  style?: string;
  align?: string;
  line_height?: number;
  space_before?: number;
  space_after?: number;
  indent_left?: number;
  indent_right?: number;
  indent_first?: number;
}

export interface ListItem {
  spans: Span[];
}

export type Block =
  | { type: 'paragraph'; attrs: ParaAttrs; spans: Span[] }
  | { type: 'heading'; level: number; attrs: ParaAttrs; spans: Span[] }
  | { type: 'block_quote'; design?: string; attrs: ParaAttrs; spans: Span[] }
  | { type: 'list_ordered' | 'list_unordered'; items: ListItem[] }
  | { type: 'code_block'; text: string }
  | { type: 'divider'; design?: string }
  | ({ type: 'image' } & TextImage);

/** A block of a kind this page does not know; carried along unchanged. */
export interface OtherBlock {
  type: string;
  [member: string]: unknown;
}

export interface RichDoc {
  blocks: (Block | OtherBlock)[];
}

export const KNOWN_BLOCK_TYPES = [
  'paragraph',
  'heading',
  'block_quote',
  'list_ordered',
  'list_unordered',
  'code_block',
  'divider',
  'image',
] as const;

export const KNOWN_MARK_TYPES = [
  'bold',
  'italic',
  'underline',
  'strikethrough',
  'code_span',
  'link',
  'font_family',
  'font_size',
  'color',
  'highlight',
  'comment',
] as const;

/** The paragraph attributes that hold numbers, in stored and editor names. */
export const NUMERIC_PARA_ATTRS = [
  ['line_height', 'lineHeight'],
  ['space_before', 'spaceBefore'],
  ['space_after', 'spaceAfter'],
  ['indent_left', 'indentLeft'],
  ['indent_right', 'indentRight'],
  ['indent_first', 'indentFirst'],
] as const;
