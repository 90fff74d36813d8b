// Conversion between the stored blocks and the editor's document (its JSON
// form), and the page's own word count.
//
// Loading is strict about structure (a block list that is not one cannot be
// edited without losing text) and lenient about values: unsafe or malformed
// attribute values count as absent. Blocks and marks of kinds the page does
// not know are carried through unchanged.
import type { Block, ListItem, OtherBlock, OtherMark, ParaAttrs, RichDoc, Span, TextImage } from './richDoc';
import { KNOWN_MARK_TYPES, NUMERIC_PARA_ATTRS } from './richDoc';
import { finiteNumber, safeAlign, safeFontName, safeHex, safeHref, safePt } from './safeValues';

export interface EditorMark {
  type: string;
  attrs?: Record<string, unknown>;
}

export interface EditorNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: EditorNode[];
  marks?: EditorMark[];
  text?: string;
}

/** The stored content cannot be turned into an editing document. */
export class ContentError extends Error {}

type Obj = Record<string, unknown>;
const isObject = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);

function listOf(value: unknown, what: string): unknown[] {
  if (value === undefined) return [];
  if (!Array.isArray(value)) throw new ContentError(`${what} is not a list`);
  return value;
}

// ---------------------------------------------------------------- to editor

function attrsToEditor(attrs: unknown): Obj {
  const out: Obj = {};
  if (!isObject(attrs)) return out;
  const align = safeAlign(attrs.align);
  if (align) out.textAlign = align;
  if (typeof attrs.style === 'string' && attrs.style !== '') out.style = attrs.style;
  for (const [stored, editor] of NUMERIC_PARA_ATTRS) {
    const n = finiteNumber(attrs[stored]);
    if (n !== null) out[editor] = n;
  }
  return out;
}

const SIMPLE_MARKS: Record<string, string> = {
  bold: 'bold',
  italic: 'italic',
  underline: 'underline',
  strikethrough: 'strike',
  code_span: 'code',
};

// Marks that a code span leaves out: it stands in plain monospace.
const FORMATTING = new Set(['bold', 'italic', 'underline', 'strike', 'link', 'textStyle', 'highlight']);

function marksToEditor(marks: unknown): EditorMark[] {
  const out: EditorMark[] = [];
  const has = (type: string) => out.some((m) => m.type === type);
  const style: Obj = {};
  for (const mark of listOf(marks, 'a mark list')) {
    if (!isObject(mark) || typeof mark.type !== 'string') throw new ContentError('a mark has no type');
    const simple = SIMPLE_MARKS[mark.type];
    if (simple) {
      if (!has(simple)) out.push({ type: simple });
      continue;
    }
    switch (mark.type) {
      case 'link': {
        const href = safeHref(mark.href);
        if (href !== null && !has('link')) out.push({ type: 'link', attrs: { href } });
        break;
      }
      case 'font_family':
        style.fontFamily ??= safeFontName(mark.family) ?? undefined;
        break;
      case 'font_size':
        style.pt ??= safePt(mark.pt) ?? undefined;
        break;
      case 'color':
        style.color ??= safeHex(mark.hex) ?? undefined;
        break;
      case 'highlight':
        if (!has('highlight')) out.push({ type: 'highlight', attrs: { color: safeHex(mark.hex) ?? '#ffff00' } });
        break;
      case 'comment':
        if (typeof mark.id === 'string' && mark.id !== '' && !out.some((m) => m.type === 'comment' && m.attrs?.id === mark.id)) {
          out.push({ type: 'comment', attrs: { id: mark.id } });
        }
        break;
      default: {
        const raw = JSON.stringify(mark);
        if (!out.some((m) => m.type === 'preservedMark' && JSON.stringify(m.attrs?.raw) === raw)) {
          out.push({ type: 'preservedMark', attrs: { raw: mark } });
        }
      }
    }
  }
  if (Object.values(style).some((v) => v !== undefined)) {
    const attrs: Obj = {};
    for (const key of ['fontFamily', 'pt', 'color']) if (style[key] !== undefined) attrs[key] = style[key];
    out.push({ type: 'textStyle', attrs });
  }
  return has('code') ? out.filter((m) => !FORMATTING.has(m.type)) : out;
}

function withMarks(node: EditorNode, marks: EditorMark[]): EditorNode {
  return marks.length ? { ...node, marks } : node;
}

function spanParts(span: unknown): { text: string; marks: EditorMark[]; image: Obj | null } {
  if (!isObject(span)) throw new ContentError('a span is not a record');
  const text = span.text ?? '';
  if (typeof text !== 'string') throw new ContentError('a span has no text');
  const image = span.image === undefined || span.image === null ? null : span.image;
  if (image !== null && !isObject(image)) throw new ContentError('a picture is not a record');
  return { text, marks: marksToEditor(span.marks), image };
}

function spansToInline(spans: unknown): EditorNode[] {
  const out: EditorNode[] = [];
  for (const span of listOf(spans, 'a span list')) {
    const { text, marks, image } = spanParts(span);
    if (text !== '') out.push(withMarks({ type: 'text', text }, marks));
    if (image) out.push(withMarks({ type: 'inlineImage', attrs: { image } }, marks));
  }
  return out;
}

function paragraph(attrs: Obj, content: EditorNode[]): EditorNode {
  const node: EditorNode = { type: 'paragraph', attrs };
  if (content.length) node.content = content;
  return node;
}

// A quote's spans spread over paragraphs: each line break starts a new one.
function quoteParagraphs(spans: unknown): EditorNode[] {
  const paragraphs: EditorNode[][] = [[]];
  for (const span of listOf(spans, 'a span list')) {
    const { text, marks, image } = spanParts(span);
    text.split('\n').forEach((piece, i) => {
      if (i > 0) paragraphs.push([]);
      if (piece !== '') paragraphs[paragraphs.length - 1].push(withMarks({ type: 'text', text: piece }, marks));
    });
    if (image) paragraphs[paragraphs.length - 1].push(withMarks({ type: 'inlineImage', attrs: { image } }, marks));
  }
  const filled = paragraphs.filter((p) => p.length > 0);
  return (filled.length ? filled : [[]]).map((content) => paragraph({}, content));
}

function listToEditor(type: string, items: unknown): EditorNode {
  const listItems = listOf(items, 'a list').map((item) => {
    if (!isObject(item)) throw new ContentError('a list item is not a record');
    return { type: 'listItem', content: [paragraph({}, spansToInline(item.spans))] };
  });
  if (!listItems.length) listItems.push({ type: 'listItem', content: [paragraph({}, [])] });
  return { type, content: listItems };
}

function designOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function blockToEditor(block: unknown): EditorNode {
  if (!isObject(block) || typeof block.type !== 'string') throw new ContentError('a block has no type');
  switch (block.type) {
    case 'paragraph':
      return paragraph(attrsToEditor(block.attrs), spansToInline(block.spans));
    case 'heading': {
      const level = typeof block.level === 'number' && Number.isInteger(block.level) ? block.level : 2;
      return { ...paragraph({ level, ...attrsToEditor(block.attrs) }, spansToInline(block.spans)), type: 'heading' };
    }
    case 'block_quote':
      return {
        type: 'blockquote',
        attrs: { design: designOf(block.design), ...attrsToEditor(block.attrs) },
        content: quoteParagraphs(block.spans),
      };
    case 'list_ordered':
      return listToEditor('orderedList', block.items);
    case 'list_unordered':
      return listToEditor('bulletList', block.items);
    case 'code_block': {
      const text = block.text ?? '';
      if (typeof text !== 'string') throw new ContentError('a code block has no text');
      return text ? { type: 'codeBlock', content: [{ type: 'text', text }] } : { type: 'codeBlock' };
    }
    case 'divider':
      return { type: 'horizontalRule', attrs: { design: designOf(block.design) } };
    case 'image': {
      const { type: _type, ...image } = block;
      return { type: 'textImage', attrs: { image } };
    }
    default:
      return { type: 'preservedBlock', attrs: { raw: block } };
  }
}

/** The stored content as the editor's document; throws `ContentError`. */
export function blocksToEditorDoc(content: unknown): EditorNode {
  if (!isObject(content) || !Array.isArray(content.blocks)) throw new ContentError('the content has no block list');
  const nodes = content.blocks.map(blockToEditor);
  return { type: 'doc', content: nodes.length ? nodes : [paragraph({}, [])] };
}

// ---------------------------------------------------------------- to stored

function attrsFromEditor(attrs: Obj | undefined): ParaAttrs {
  const out: ParaAttrs = {};
  if (!attrs) return out;
  if (typeof attrs.style === 'string' && attrs.style !== '') out.style = attrs.style;
  if (typeof attrs.textAlign === 'string' && attrs.textAlign !== '') out.align = attrs.textAlign;
  for (const [stored, editor] of NUMERIC_PARA_ATTRS) {
    const n = finiteNumber(attrs[editor]);
    if (n !== null) out[stored] = n;
  }
  return out;
}

type StoredMark = NonNullable<Span['marks']>[number];

function marksFromEditor(marks: EditorMark[] | undefined): StoredMark[] {
  const out: StoredMark[] = [];
  for (const mark of marks ?? []) {
    const attrs = mark.attrs ?? {};
    switch (mark.type) {
      case 'bold':
      case 'italic':
      case 'underline':
        out.push({ type: mark.type });
        break;
      case 'strike':
        out.push({ type: 'strikethrough' });
        break;
      case 'code':
        out.push({ type: 'code_span' });
        break;
      case 'link':
        out.push({ type: 'link', href: typeof attrs.href === 'string' && attrs.href ? attrs.href : '#' });
        break;
      case 'highlight':
        out.push({ type: 'highlight', hex: typeof attrs.color === 'string' && attrs.color ? attrs.color : '#ffff00' });
        break;
      case 'comment':
        if (typeof attrs.id === 'string' && attrs.id) out.push({ type: 'comment', id: attrs.id });
        break;
      case 'textStyle':
        if (typeof attrs.fontFamily === 'string' && attrs.fontFamily) out.push({ type: 'font_family', family: attrs.fontFamily });
        if (typeof attrs.pt === 'number') out.push({ type: 'font_size', pt: attrs.pt });
        if (typeof attrs.color === 'string' && attrs.color) out.push({ type: 'color', hex: attrs.color });
        break;
      case 'preservedMark':
        if (isObject(attrs.raw)) out.push(attrs.raw as OtherMark);
        break;
    }
  }
  return sortMarks(out);
}

// Stored marks stand in one fixed order, marks of unknown kinds last.
const markRank = (mark: { type: string }) => {
  const i = (KNOWN_MARK_TYPES as readonly string[]).indexOf(mark.type);
  return i < 0 ? KNOWN_MARK_TYPES.length : i;
};

export function sortMarks<T extends { type: string }>(marks: T[]): T[] {
  return marks.map((m, i) => ({ m, i })).sort((a, b) => markRank(a.m) - markRank(b.m) || a.i - b.i).map(({ m }) => m);
}

function span(text: string, marks: StoredMark[], image?: TextImage): Span {
  const out: Span = { text };
  if (marks.length) out.marks = marks;
  if (image) out.image = image;
  return out;
}

function inlineToSpans(nodes: EditorNode[] | undefined): Span[] {
  const out: Span[] = [];
  for (const node of nodes ?? []) {
    if (node.type === 'text') out.push(span(node.text ?? '', marksFromEditor(node.marks)));
    else if (node.type === 'hardBreak') out.push(span('\n', []));
    else if (node.type === 'inlineImage' && isObject(node.attrs?.image)) {
      out.push(span('', marksFromEditor(node.marks), node.attrs.image as TextImage));
    }
  }
  return out;
}

function textOf(nodes: EditorNode[] | undefined): string {
  return (nodes ?? []).map((n) => n.text ?? '').join('');
}

function quoteSpans(node: EditorNode): Span[] {
  const out: Span[] = [];
  (node.content ?? []).forEach((child, i) => {
    if (i > 0) out.push(span('\n', []));
    out.push(...inlineToSpans(child.content));
  });
  return out;
}

// The stored list form holds one paragraph per item and no nesting, so every
// paragraph and nested item becomes an item of its own, in order.
function listItems(list: EditorNode, out: ListItem[] = []): ListItem[] {
  for (const item of list.content ?? []) {
    for (const child of item.content ?? []) {
      switch (child.type) {
        case 'paragraph':
        case 'heading':
          out.push({ spans: inlineToSpans(child.content) });
          break;
        case 'codeBlock': {
          const text = textOf(child.content);
          out.push({ spans: text ? [span(text, [])] : [] });
          break;
        }
        case 'blockquote':
          for (const p of child.content ?? []) out.push({ spans: inlineToSpans(p.content) });
          break;
        case 'bulletList':
        case 'orderedList':
          listItems(child, out);
          break;
      }
    }
  }
  return out;
}

function designMember(attrs: Obj | undefined): { design?: string } {
  return typeof attrs?.design === 'string' && attrs.design ? { design: attrs.design } : {};
}

/** One top-level node of the editing document (its JSON form) in the stored form; null for none. */
export function nodeToBlock(node: EditorNode): Block | OtherBlock | null {
  switch (node.type) {
    case 'paragraph':
      return { type: 'paragraph', attrs: attrsFromEditor(node.attrs), spans: inlineToSpans(node.content) };
    case 'heading': {
      const level = typeof node.attrs?.level === 'number' ? node.attrs.level : 2;
      return { type: 'heading', level, attrs: attrsFromEditor(node.attrs), spans: inlineToSpans(node.content) };
    }
    case 'blockquote':
      return { type: 'block_quote', ...designMember(node.attrs), attrs: attrsFromEditor(node.attrs), spans: quoteSpans(node) };
    case 'orderedList':
      return { type: 'list_ordered', items: listItems(node) };
    case 'bulletList':
      return { type: 'list_unordered', items: listItems(node) };
    case 'codeBlock':
      return { type: 'code_block', text: textOf(node.content) };
    case 'horizontalRule':
      return { type: 'divider', ...designMember(node.attrs) };
    case 'textImage':
      return isObject(node.attrs?.image) ? ({ ...(node.attrs.image as TextImage), type: 'image' } as Block) : null;
    case 'preservedBlock':
      return isObject(node.attrs?.raw) ? (node.attrs.raw as OtherBlock) : null;
    default:
      return null;
  }
}

/** Whether the editor's top-level nodes are one empty paragraph without attributes: stored as the empty text. */
export function isEmptyEditor(nodes: EditorNode[]): boolean {
  if (nodes.length !== 1 || nodes[0].type !== 'paragraph' || nodes[0].content?.length) return false;
  return Object.keys(attrsFromEditor(nodes[0].attrs)).length === 0;
}

/** The stored form of an empty text. */
export function emptyStoredDoc(): RichDoc {
  return { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: '' }] }] };
}

/** The editor's document (its JSON form) in the stored form. */
export function editorDocToBlocks(doc: EditorNode): RichDoc {
  const nodes = doc.content ?? [];
  if (!nodes.length || isEmptyEditor(nodes)) return emptyStoredDoc();
  return { blocks: nodes.map(nodeToBlock).filter((b): b is Block | OtherBlock => b !== null) };
}

// ---------------------------------------------------------------- counting

const WHITE_SPACE = /\p{White_Space}+/u;

function spansText(spans: unknown): string {
  return Array.isArray(spans) ? spans.map((s) => (isObject(s) && typeof s.text === 'string' ? s.text : '')).join('') : '';
}

function blockText(block: unknown): string {
  if (!isObject(block)) return '';
  if (block.type === 'code_block') return typeof block.text === 'string' ? block.text : '';
  if (Array.isArray(block.spans)) return spansText(block.spans);
  if (Array.isArray(block.items)) return block.items.map((item) => (isObject(item) ? spansText(item.spans) : '')).join(' ');
  return '';
}

/** The words of one stored block; the words of a content are the sum over its blocks. */
export function countWordsInBlock(block: unknown): number {
  return countWordsInText(blockText(block));
}

/** The page's word count of a stored content, equal to the core's. */
export function countWordsInBlocks(content: RichDoc | null | undefined): number {
  const blocks = Array.isArray(content?.blocks) ? content.blocks : [];
  return countWordsInText(blocks.map(blockText).join(' '));
}

/** The words of a plain text: the pieces between runs of white space. */
export function countWordsInText(text: string): number {
  let words = 0;
  for (const piece of text.split(WHITE_SPACE)) if (piece) words += 1;
  return words;
}

/** The text of a content as plain paragraphs, for showing one that cannot be edited. */
export function plainTextDoc(content: unknown): EditorNode {
  const blocks = isObject(content) && Array.isArray(content.blocks) ? content.blocks : [];
  const lines = blocks.flatMap((b) => blockText(b).split('\n'));
  const nodes = lines.map((line) => paragraph({}, line ? [{ type: 'text', text: line }] : []));
  return { type: 'doc', content: nodes.length ? nodes : [paragraph({}, [])] };
}
