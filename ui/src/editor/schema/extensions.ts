// The editor's extension set. The basic kit registers only what the page
// does not bring itself, so every node and mark is registered once and no
// block is added behind the writer's back.
import type { AnyExtension } from '@tiptap/core';
import { MARKING_AIDS, TYPING_AIDS } from '../aids';
import { WmPictureEditing } from '../pictures/pictureEditing';
import StarterKit from '@tiptap/starter-kit';
import TextAlign from '@tiptap/extension-text-align';
import Underline from '@tiptap/extension-underline';
import { Comment, PreservedMark, WmCode, WmHighlight, WmLink, WmTextStyle, WmTextStyleAttrs } from './marks';
import {
  InlineImageNode,
  PreservedBlock,
  SceneBreak,
  TextImageNode,
  WmBlockquote,
  WmDocument,
  WmHeading,
  WmParagraph,
} from './nodes';
import { PARAGRAPH_TYPES, WmParagraphAttrs } from './paragraphAttrs';
import { RevealCaret } from './revealCaret';
import { TypedText } from './typedText';

export const HISTORY_DEPTH = 100;
export const HISTORY_GROUP_MS = 500;

/** Extensions of the writing aids and pictures join here as they land. */
export function editorExtensions(extra: AnyExtension[] = []): AnyExtension[] {
  return [
    StarterKit.configure({
      document: false,
      horizontalRule: false,
      blockquote: false,
      code: false,
      link: false,
      underline: false,
      trailingNode: false,
      paragraph: false,
      heading: false,
      undoRedo: { depth: HISTORY_DEPTH, newGroupDelay: HISTORY_GROUP_MS },
    }),
    WmDocument,
    WmParagraph,
    WmHeading,
    TextImageNode,
    InlineImageNode,
    WmPictureEditing,
    PreservedBlock,
    WmBlockquote,
    SceneBreak,
    WmCode,
    Underline,
    TextAlign.configure({ types: PARAGRAPH_TYPES }),
    WmTextStyle,
    WmTextStyleAttrs,
    WmHighlight,
    WmParagraphAttrs,
    ...TYPING_AIDS,
    Comment,
    PreservedMark,
    ...MARKING_AIDS,
    WmLink,
    TypedText,
    RevealCaret,
    ...extra,
  ];
}
