// The paragraph attributes beyond alignment: a named style, the line height
// and the spacings and indents in points.
import { Extension } from '@tiptap/core';
import { cssLengthToPt, finiteNumber } from '../safeValues';

export const PARAGRAPH_TYPES = ['paragraph', 'heading', 'blockquote'];

/** Editor attribute name → CSS property it is drawn with (in points). */
const SPACINGS = [
  ['spaceBefore', 'margin-top', 'marginTop'],
  ['spaceAfter', 'margin-bottom', 'marginBottom'],
  ['indentLeft', 'margin-left', 'marginLeft'],
  ['indentRight', 'margin-right', 'marginRight'],
  ['indentFirst', 'text-indent', 'textIndent'],
] as const;

export const PARAGRAPH_ATTR_NAMES = ['style', 'lineHeight', ...SPACINGS.map(([name]) => name)] as const;
export type ParagraphAttrName = (typeof PARAGRAPH_ATTR_NAMES)[number];

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    wmParagraphAttrs: {
      updateParagraphAttrs: (attrs: Partial<Record<ParagraphAttrName | 'textAlign', unknown>>) => ReturnType;
      resetParagraphAttrs: () => ReturnType;
    };
  }
}

function lineHeightOf(element: HTMLElement): number | null {
  const text = element.style.lineHeight;
  return /^\d+(\.\d+)?$/.test(text) ? Number(text) : null;
}

export const WmParagraphAttrs = Extension.create({
  name: 'wmParagraphAttrs',

  addGlobalAttributes() {
    const spacing = Object.fromEntries(
      SPACINGS.map(([name, css, prop]) => [
        name,
        {
          default: null,
          parseHTML: (element: HTMLElement) => cssLengthToPt(element.style[prop]),
          renderHTML: (attrs: Record<string, unknown>) => {
            const n = finiteNumber(attrs[name]);
            return n === null ? {} : { style: `${css}: ${n}pt` };
          },
        },
      ]),
    );
    return [
      {
        types: PARAGRAPH_TYPES,
        attributes: {
          style: {
            default: null,
            parseHTML: (element) => element.getAttribute('data-para-style') || null,
            renderHTML: (attrs) => (typeof attrs.style === 'string' && attrs.style ? { 'data-para-style': attrs.style } : {}),
          },
          lineHeight: {
            default: null,
            parseHTML: lineHeightOf,
            renderHTML: (attrs) => {
              const n = finiteNumber(attrs.lineHeight);
              return n === null ? {} : { style: `line-height: ${n}` };
            },
          },
          ...spacing,
        },
      },
    ];
  },

  addCommands() {
    return {
      updateParagraphAttrs:
        (attrs) =>
        ({ commands }) =>
          PARAGRAPH_TYPES.map((type) => commands.updateAttributes(type, attrs)).some(Boolean),
      resetParagraphAttrs:
        () =>
        ({ commands }) => {
          const cleared = Object.fromEntries(PARAGRAPH_ATTR_NAMES.map((name) => [name, null]));
          return PARAGRAPH_TYPES.map((type) => commands.updateAttributes(type, cleared)).some(Boolean);
        },
    };
  },
});
