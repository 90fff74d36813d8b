// The page's marks and mark attributes. Every value that reaches a style
// attribute is checked both when it is read (pasted HTML) and when it is
// drawn, so no stored or pasted value is ever written into CSS verbatim.
import { Extension, Mark, mergeAttributes } from '@tiptap/core';
import Code from '@tiptap/extension-code';
import Highlight from '@tiptap/extension-highlight';
import Link from '@tiptap/extension-link';
import { TextStyle } from '@tiptap/extension-text-style';
import { cssStringLiteral } from '../../theme/cssString';
import { markView } from './styledViews';
import { cssColorToHex, cssLengthToPt, firstFontFamily, safeFontName, safeHex, safeHref, safePt } from '../safeValues';

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    wmTextStyle: {
      setTextFont: (name: string) => ReturnType;
      unsetTextFont: () => ReturnType;
      setTextSize: (pt: number) => ReturnType;
      unsetTextSize: () => ReturnType;
      setTextColor: (hex: string) => ReturnType;
      unsetTextColor: () => ReturnType;
    };
  }
}

/** Font family, size in points and colour on the text-style mark. */
export const WmTextStyleAttrs = Extension.create({
  name: 'wmTextStyleAttrs',

  addGlobalAttributes() {
    return [
      {
        types: ['textStyle'],
        attributes: {
          fontFamily: {
            default: null,
            parseHTML: (element) => firstFontFamily(element.style.fontFamily),
            renderHTML: (attrs) => {
              const name = safeFontName(attrs.fontFamily);
              return name ? { style: `font-family: ${cssStringLiteral(name.trim())}` } : {};
            },
          },
          pt: {
            default: null,
            parseHTML: (element) => safePt(cssLengthToPt(element.style.fontSize)),
            renderHTML: (attrs) => {
              const pt = safePt(attrs.pt);
              return pt === null ? {} : { style: `font-size: ${pt}pt` };
            },
          },
          color: {
            default: null,
            parseHTML: (element) => cssColorToHex(element.style.color),
            renderHTML: (attrs) => {
              const hex = safeHex(attrs.color);
              return hex ? { style: `color: ${hex}` } : {};
            },
          },
        },
      },
    ];
  },

  addCommands() {
    const set =
      (attrs: Record<string, unknown>) =>
      ({ chain }: { chain: () => any }) =>
        chain().setMark('textStyle', attrs).removeEmptyTextStyle().run();
    return {
      setTextFont: (name: string) => set({ fontFamily: safeFontName(name) }),
      unsetTextFont: () => set({ fontFamily: null }),
      setTextSize: (pt: number) => set({ pt: safePt(pt) }),
      unsetTextSize: () => set({ pt: null }),
      setTextColor: (hex: string) => set({ color: safeHex(hex) }),
      unsetTextColor: () => set({ color: null }),
    };
  },
});

export const WmTextStyle = TextStyle.extend({
  addMarkView() {
    return markView('span');
  },
});

const DEFAULT_HIGHLIGHT = '#f7e26b';

export const WmHighlight = Highlight.extend({
  addAttributes() {
    return {
      color: {
        default: null,
        parseHTML: (element) => safeHex(element.getAttribute('data-color')) ?? cssColorToHex(element.style.backgroundColor),
        renderHTML: (attrs) => {
          const hex = safeHex(attrs.color);
          return {
            'data-color': hex ?? undefined,
            style: `background-color: ${hex ?? DEFAULT_HIGHLIGHT}; color: inherit`,
          };
        },
      },
    };
  },

  addMarkView() {
    return markView('mark');
  },
}).configure({ multicolor: true });

/** A code span stands in plain monospace: it leaves out other formatting, not comments. */
export const WmCode = Code.extend({
  excludes: 'bold italic underline strike link textStyle highlight',
});

/** Links of the stored text are shown and kept; the editor neither makes nor follows them. */
export const WmLink = Link.configure({
  openOnClick: false,
  autolink: false,
  linkOnPaste: false,
  enableClickSelection: false,
  HTMLAttributes: { target: null, rel: 'noopener noreferrer nofollow', class: 'rt-link' },
  isAllowedUri: (url) => safeHref(url) !== null,
});

export const Comment = Mark.create({
  name: 'comment',
  excludes: '',
  inclusive: false,

  addAttributes() {
    return {
      id: {
        default: null,
        parseHTML: (element) => element.getAttribute('data-comment-id'),
        renderHTML: (attrs) => (attrs.id ? { 'data-comment-id': attrs.id } : {}),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'span.wm-comment[data-comment-id]' }];
  },

  renderHTML({ HTMLAttributes }) {
    return ['span', mergeAttributes({ class: 'wm-comment' }, HTMLAttributes), 0];
  },
});

/** A stored mark of a kind this page does not know, kept as it came. */
export const PreservedMark = Mark.create({
  name: 'preservedMark',
  excludes: '',
  inclusive: false,

  addAttributes() {
    return { raw: { default: null, rendered: false } };
  },

  parseHTML() {
    return [];
  },

  renderHTML() {
    return ['span', { class: 'wm-preserved-mark' }, 0];
  },
});
