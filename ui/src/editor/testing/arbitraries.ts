// Random stored contents as the core writes them, for the property tests:
// every block kind, mark, paragraph attribute and picture member, hard
// breaks, astral and combining text, safe and unsafe values.
import fc from 'fast-check';
import type { Block, ParaAttrs, RichDoc, Span, TextImage } from '../richDoc';

const PIECES = [
  'word', 'Ärger', 'niño', 'e\u0301', 'a\u0308\u0323', '😀', '👩🏽‍💻', '𝔘𝔫𝔦', '漢字', 'עברית', '—', '“q”',
  ' ', '  ', '\u00a0', '\u2003', '\u0085', '\t', '\n', '\u200b', '.', ',',
];

export const textArb = fc.array(fc.constantFrom(...PIECES), { maxLength: 8 }).map((parts) => parts.join(''));
const nonEmptyText = fc.array(fc.constantFrom(...PIECES.filter((p) => p.trim())), { minLength: 1, maxLength: 4 }).map((p) => p.join(''));

// Numbers that survive the core's single-precision storage as written.
const nice = (min: number, max: number) => fc.integer({ min: min * 4, max: max * 4 }).map((n) => n / 4);
const share = fc.integer({ min: 1, max: 100 }).map((n) => n / 100);

const SAFE_HREFS = ['https://example.org/a?b=1', 'http://example.org', 'mailto:ana@example.org', '#'];
const UNSAFE_HREFS = ['javascript:alert(1)', 'file:///etc/passwd', ' javascript:x', 'java\nscript:x', 'data:text/html,x', 'relative/page'];
const FONTS = ['Georgia', 'Times New Roman', 'Comic Sans MS'];
const UNSAFE_FONTS = ['x"; background:url(http://e)', "a'b", 'a;b', 'a{b}', '<b>', 'line\nbreak', '', ' '];
const HEXES = ['#000000', '#C00000', '#abc', '#ffff00'];
const UNSAFE_HEXES = ['red', 'url(x)', '#12', 'expression(1)', '#ff0000; color: blue', ''];

export const markArb = fc.oneof(
  fc.constantFrom('bold', 'italic', 'underline', 'strikethrough', 'code_span').map((type) => ({ type })),
  fc.constantFrom(...SAFE_HREFS, ...UNSAFE_HREFS).map((href) => ({ type: 'link', href })),
  fc.constantFrom(...FONTS, ...UNSAFE_FONTS).map((family) => ({ type: 'font_family', family })),
  fc.oneof(nice(1, 400), fc.constantFrom(0, -3, 500, 0.5)).map((pt) => ({ type: 'font_size', pt })),
  fc.constantFrom(...HEXES, ...UNSAFE_HEXES).map((hex) => ({ type: 'color', hex })),
  fc.constantFrom(...HEXES, ...UNSAFE_HEXES).map((hex) => ({ type: 'highlight', hex })),
  fc.uuid({ version: 4 }).map((id) => ({ type: 'comment', id })),
);

export const textImageArb: fc.Arbitrary<TextImage> = fc
  .record(
    {
      id: fc.uuid({ version: 4 }),
      ratio: nice(0.25, 8),
      width: share,
      opacity: share.filter((n) => n !== 1),
      layout: fc.constantFrom('wrap', 'behind', 'front', 'page') as fc.Arbitrary<TextImage['layout']>,
      align: fc.constantFrom('left', 'right') as fc.Arbitrary<TextImage['align']>,
      x: share,
      y: share,
      whole: fc.constant(true),
    },
    { requiredKeys: ['id', 'ratio', 'width'] },
  )
  .map((image) => image as TextImage);

export const spanArb: fc.Arbitrary<Span> = fc.oneof(
  { weight: 6, arbitrary: fc.record({ text: textArb, marks: fc.array(markArb, { maxLength: 4 }) }, { requiredKeys: ['text'] }) },
  { weight: 1, arbitrary: fc.constant({ text: '\n' }) },
  {
    weight: 1,
    arbitrary: fc.record({ text: fc.constant(''), marks: fc.array(markArb, { maxLength: 2 }), image: textImageArb }, { requiredKeys: ['text', 'image'] }),
  },
);

const spansArb = fc.array(spanArb, { maxLength: 6 });

export const paraAttrsArb: fc.Arbitrary<ParaAttrs> = fc.record(
  {
    style: fc.constantFrom('quote', 'caption', 'title', ''),
    align: fc.constantFrom('left', 'center', 'right', 'justify', 'middle; color: red'),
    line_height: nice(0, 3),
    space_before: nice(-12, 72),
    space_after: nice(0, 72),
    indent_left: nice(-36, 72),
    indent_right: nice(0, 72),
    indent_first: nice(-36, 72),
  },
  { requiredKeys: [] },
);

const designArb = fc.constantFrom('classic', 'ornamental', 'fleuron-3', 'no-such-design');

export const blockArb: fc.Arbitrary<Block> = fc.oneof(
  fc.record({ type: fc.constant('paragraph' as const), attrs: paraAttrsArb, spans: spansArb }),
  fc.record({ type: fc.constant('heading' as const), level: fc.integer({ min: 1, max: 6 }), attrs: paraAttrsArb, spans: spansArb }),
  fc.record(
    { type: fc.constant('block_quote' as const), design: designArb, attrs: paraAttrsArb, spans: spansArb },
    { requiredKeys: ['type', 'attrs', 'spans'] },
  ),
  fc.record({
    type: fc.constantFrom('list_ordered' as const, 'list_unordered' as const),
    items: fc.array(fc.record({ spans: spansArb }), { minLength: 1, maxLength: 4 }),
  }),
  fc.record({ type: fc.constant('code_block' as const), text: textArb }),
  fc.record({ type: fc.constant('divider' as const), design: designArb }, { requiredKeys: ['type'] }),
  textImageArb.map((image) => ({ ...image, type: 'image' as const })),
);

export const richDocArb: fc.Arbitrary<RichDoc> = fc.record({ blocks: fc.array(blockArb, { maxLength: 8 }) });

/** A content of many words, for counting and conversion checks. */
export const wordyDocArb: fc.Arbitrary<RichDoc> = fc.record({
  blocks: fc.array(
    fc.record({ type: fc.constant('paragraph' as const), attrs: fc.constant({}), spans: fc.array(fc.record({ text: nonEmptyText }), { minLength: 1, maxLength: 5 }) }),
    { minLength: 1, maxLength: 5 },
  ),
});
