// The normal form of a stored content: what a load and a push must give
// back. Written apart from the conversion, from the rules it follows, so the
// property tests compare two accounts of the same behaviour.
import type { Block, ParaAttrs, RichDoc, Span } from '../richDoc';
import { sortMarks } from '../convert';
import { safeAlign, safeFontName, safeHex, safeHref, safePt } from '../safeValues';

type AnyMark = { type: string; [k: string]: unknown };
type AnySpan = { text: string; marks?: AnyMark[]; image?: Record<string, unknown> };

const EDITOR_NAME: Record<string, string> = {
  bold: 'bold',
  italic: 'italic',
  underline: 'underline',
  strikethrough: 'strike',
  code_span: 'code',
  link: 'link',
  font_family: 'textStyle',
  font_size: 'textStyle',
  color: 'textStyle',
  highlight: 'highlight',
  comment: 'comment',
};
const LEFT_OUT_BY_CODE = new Set(['bold', 'italic', 'underline', 'strike', 'link', 'textStyle', 'highlight']);

export function normalForm(content: RichDoc): RichDoc {
  const marks = (list: AnyMark[] = []): AnyMark[] => {
    const kept: AnyMark[] = [];
    const style: Record<string, AnyMark> = {};
    const seen = (type: string) => kept.some((m) => m.type === type);
    for (const m of list) {
      if (['bold', 'italic', 'underline', 'strikethrough', 'code_span'].includes(m.type)) {
        if (!seen(m.type)) kept.push({ type: m.type });
      } else if (m.type === 'link') {
        if (safeHref(m.href) !== null && !seen('link')) kept.push({ type: 'link', href: m.href });
      } else if (m.type === 'font_family') {
        if (safeFontName(m.family) && !style.font_family) style.font_family = { type: 'font_family', family: m.family };
      } else if (m.type === 'font_size') {
        if (safePt(m.pt) !== null && !style.font_size) style.font_size = { type: 'font_size', pt: m.pt };
      } else if (m.type === 'color') {
        if (safeHex(m.hex) && !style.color) style.color = { type: 'color', hex: m.hex };
      } else if (m.type === 'highlight') {
        if (!seen('highlight')) kept.push({ type: 'highlight', hex: safeHex(m.hex) ?? '#ffff00' });
      } else if (m.type === 'comment') {
        if (typeof m.id === 'string' && m.id && !kept.some((k) => k.type === 'comment' && k.id === m.id)) kept.push({ type: 'comment', id: m.id });
      } else if (!kept.some((k) => JSON.stringify(k) === JSON.stringify(m))) {
        kept.push(m);
      }
    }
    const styled = ['font_family', 'font_size', 'color'].filter((k) => style[k]).map((k) => style[k]);
    let all = [...kept, ...styled];
    if (all.some((m) => m.type === 'code_span')) all = all.filter((m) => !LEFT_OUT_BY_CODE.has(EDITOR_NAME[m.type] ?? ''));
    return sortMarks(all);
  };

  const spans = (list: AnySpan[] = []): Span[] => {
    const out: AnySpan[] = [];
    for (const s of list) {
      const ms = marks(s.marks);
      const pieces: AnySpan[] = [];
      if (s.text !== '') pieces.push(ms.length ? { text: s.text, marks: ms } : { text: s.text });
      if (s.image) pieces.push(ms.length ? { text: '', marks: ms, image: s.image } : { text: '', image: s.image });
      for (const piece of pieces) {
        const last = out[out.length - 1];
        if (last && !last.image && !piece.image && JSON.stringify(last.marks ?? []) === JSON.stringify(piece.marks ?? [])) {
          out[out.length - 1] = { ...last, text: last.text + piece.text };
        } else {
          out.push(piece);
        }
      }
    }
    return out as Span[];
  };

  const attrs = (a: ParaAttrs = {}): ParaAttrs => {
    const out: ParaAttrs = {};
    if (typeof a.style === 'string' && a.style) out.style = a.style;
    if (safeAlign(a.align)) out.align = a.align;
    for (const k of ['line_height', 'space_before', 'space_after', 'indent_left', 'indent_right', 'indent_first'] as const) {
      if (typeof a[k] === 'number' && Number.isFinite(a[k])) out[k] = a[k];
    }
    return out;
  };

  const quoteSpans = (list: AnySpan[] = []): Span[] => {
    const paragraphs: AnySpan[][] = [[]];
    for (const s of list) {
      s.text.split('\n').forEach((piece, i) => {
        if (i > 0) paragraphs.push([]);
        if (piece) paragraphs[paragraphs.length - 1].push({ ...s, text: piece, image: undefined });
      });
      if (s.image) paragraphs[paragraphs.length - 1].push({ text: '', marks: s.marks, image: s.image });
    }
    const filled = paragraphs.map((p) => spans(p)).filter((p) => p.length);
    return filled.flatMap((p, i) => (i ? [{ text: '\n' }, ...p] : p));
  };

  const design = (d: unknown) => (typeof d === 'string' && d ? { design: d } : {});

  const block = (b: Block): Block => {
    switch (b.type) {
      case 'paragraph':
        return { type: 'paragraph', attrs: attrs(b.attrs), spans: spans(b.spans as AnySpan[]) };
      case 'heading':
        return { type: 'heading', level: Number.isInteger(b.level) ? b.level : 2, attrs: attrs(b.attrs), spans: spans(b.spans as AnySpan[]) };
      case 'block_quote':
        return { type: 'block_quote', ...design(b.design), attrs: attrs(b.attrs), spans: quoteSpans(b.spans as AnySpan[]) };
      case 'list_ordered':
      case 'list_unordered': {
        const items = b.items.map((item) => ({ spans: spans(item.spans as AnySpan[]) }));
        return { type: b.type, items: items.length ? items : [{ spans: [] }] };
      }
      case 'divider':
        return { type: 'divider', ...design(b.design) };
      default:
        return b;
    }
  };

  const blocks = (content.blocks as Block[]).map(block);
  const only = blocks[0];
  const emptyEditor =
    blocks.length === 0 ||
    (blocks.length === 1 && only.type === 'paragraph' && only.spans.length === 0 && Object.keys(only.attrs).length === 0);
  return emptyEditor ? { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: '' }] }] } : { blocks };
}
