// The page's own nodes: the document, block quotes with a style, scene
// breaks with a design, pictures in the text, and blocks of kinds the page
// does not know, which are kept as they came.
import { mergeAttributes, Node } from '@tiptap/core';
import Blockquote from '@tiptap/extension-blockquote';
import Document from '@tiptap/extension-document';
import Heading from '@tiptap/extension-heading';
import HorizontalRule from '@tiptap/extension-horizontal-rule';
import Paragraph from '@tiptap/extension-paragraph';
import { translate } from '../../i18n/i18n';
import { drawDesign, drawingToSvg, quoteMarkOf, quoteStyleOf as quoteStyle } from '../../ornaments/catalogue';
import { reportSceneBreakClick } from '../../ornaments/sceneBreakClicks';
import { loadedPicture } from '../pictures/pictureCache';
import { checkPictureRecord } from '../pictures/pictureRecord';
import { pictureNodeView } from '../pictures/pictureView';
import { elementWith, textBlockView } from './styledViews';

export const WmDocument = Document.extend({ content: '(block | picture | preserved)+' });

export const WmParagraph = Paragraph.extend({
  addNodeView() {
    return textBlockView(() => 'p');
  },
});

const HEADING_LEVELS = [1, 2, 3, 4, 5, 6];

export const WmHeading = Heading.extend({
  addNodeView() {
    return textBlockView((node) => `h${HEADING_LEVELS.includes(node.attrs.level) ? node.attrs.level : 1}`);
  },
}).configure({ levels: HEADING_LEVELS as (1 | 2 | 3 | 4 | 5 | 6)[] });

/** A stored quote style as drawn: an empty or unknown one draws as classic. */
export const quoteStyleOf = (design: unknown): string => quoteStyle(design).id;

export const WmBlockquote = Blockquote.extend({
  content: 'paragraph+',

  addAttributes() {
    return {
      design: {
        default: '',
        parseHTML: (element) => element.getAttribute('data-quote') ?? '',
        renderHTML: (attrs) => (attrs.design ? { 'data-quote': attrs.design } : {}),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'blockquote', contentElement: (node) => (node as HTMLElement).querySelector('.quote-text') ?? node }];
  },

  renderHTML({ node, HTMLAttributes }) {
    const classes = `quote quote-${quoteStyleOf(node.attrs.design)}`;
    return [
      'blockquote',
      mergeAttributes(HTMLAttributes, { class: classes }),
      ['span', { class: 'quote-mark', contenteditable: 'false' }],
      ['div', { class: 'quote-text' }, 0],
    ];
  },

  addNodeView() {
    return ({ node, HTMLAttributes }) => {
      const dom = elementWith('blockquote', { ...HTMLAttributes, class: `quote quote-${quoteStyleOf(node.attrs.design)}` });
      const mark = document.createElement('span');
      mark.className = 'quote-mark';
      mark.contentEditable = 'false';
      mark.append(drawingToSvg(quoteMarkOf(node.attrs.design)));
      const contentDOM = document.createElement('div');
      contentDOM.className = 'quote-text';
      dom.append(mark, contentDOM);
      const shown = node;
      return {
        dom,
        contentDOM,
        update: (next) => next.type === shown.type && JSON.stringify(next.attrs) === JSON.stringify(shown.attrs),
      };
    };
  },

  addInputRules() {
    return [];
  },
});

export const SceneBreak = HorizontalRule.extend({
  addAttributes() {
    return {
      design: {
        default: '',
        parseHTML: (element) => element.getAttribute('data-design') ?? '',
        renderHTML: (attrs) => (attrs.design ? { 'data-design': attrs.design } : {}),
      },
    };
  },

  renderText() {
    return '* * *';
  },

  addNodeView() {
    return ({ node, editor, getPos }) => {
      const dom = document.createElement('div');
      dom.className = 'scene-break';
      dom.contentEditable = 'false';
      dom.append(drawDesign(node.attrs.design));
      if (editor.isEditable) dom.title = translate('Click to change this scene break');
      // A press with the main button in an editable text offers the gallery.
      dom.addEventListener('mousedown', (event) => {
        const pos = typeof getPos === 'function' ? getPos() : undefined;
        if (event.button !== 0 || !editor.isEditable || pos === undefined) return;
        event.preventDefault();
        reportSceneBreakClick({ editor, pos, box: dom.getBoundingClientRect() });
      });
      const shown = node;
      return { dom, update: (next) => next.type === shown.type && next.attrs.design === shown.attrs.design };
    };
  },

  addInputRules() {
    return [];
  },
});

// A picture in the text: a block of its own, or standing in the sentence.
function pictureNode(name: string, inline: boolean, dataAttribute: string) {
  return Node.create({
    name,
    group: inline ? 'inline' : 'picture',
    inline,
    atom: true,
    selectable: true,
    draggable: false,

    addAttributes() {
      return { image: { default: null, rendered: false } };
    },

    // A copied picture comes back only when its record reads as the core
    // reads it and its data is already here; other img elements are not taken.
    parseHTML() {
      return [
        {
          tag: `img[${dataAttribute}]`,
          getAttrs: (element) => {
            let raw: unknown;
            try {
              raw = JSON.parse((element as HTMLElement).getAttribute(dataAttribute) ?? '');
            } catch {
              return false;
            }
            const image = checkPictureRecord(raw, inline);
            return image && loadedPicture(image.id) ? { image } : false;
          },
        },
      ];
    },

    renderHTML({ node }) {
      return ['img', { [dataAttribute]: JSON.stringify(node.attrs.image ?? null), alt: '' }];
    },

    renderText() {
      return '';
    },

    addNodeView() {
      return (props) => pictureNodeView(props, inline);
    },
  });
}

export const TextImageNode = pictureNode('textImage', false, 'data-picture');
export const InlineImageNode = pictureNode('inlineImage', true, 'data-inline-picture');

/** A stored block of a kind this page does not know: shown as a note, saved unchanged. */
export const PreservedBlock = Node.create({
  name: 'preservedBlock',
  group: 'preserved',
  atom: true,
  selectable: true,

  addAttributes() {
    return { raw: { default: null, rendered: false } };
  },

  parseHTML() {
    return [];
  },

  renderHTML() {
    return ['div', { class: 'preserved-block' }];
  },

  addNodeView() {
    return () => {
      const dom = document.createElement('div');
      dom.className = 'preserved-block';
      dom.contentEditable = 'false';
      dom.textContent = translate('This part of the text cannot be shown here; it is kept as it is.');
      return { dom };
    };
  },
});
