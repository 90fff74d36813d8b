// The writing aids as the editor registers them, in the order they apply.
import { Extension, type AnyExtension } from '@tiptap/core';
import { Plugin } from '@tiptap/pm/state';
import { WmCharacterMarks } from './characterMarks';
import { joinBrokenLines } from './joinLines';
import { WmSpellcheck } from './spellcheck';
import { WmEmDash, WmSmartTypography } from './typing';
import { WmWikiLinks } from './wikiLinks';

/** Pasted plain text cut at a fixed width becomes paragraphs again. */
const WmPasteJoin = Extension.create({
  name: 'wmPasteJoin',
  addProseMirrorPlugins() {
    return [new Plugin({ props: { transformPastedText: (text) => joinBrokenLines(text) } })];
  },
});

export const TYPING_AIDS: AnyExtension[] = [WmEmDash, WmSmartTypography];
export const MARKING_AIDS: AnyExtension[] = [WmSpellcheck, WmWikiLinks, WmCharacterMarks, WmPasteJoin];
