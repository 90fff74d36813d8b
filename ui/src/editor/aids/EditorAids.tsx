// The floating parts of the writing aids over one editor: the spelling
// menu on a marked word and the list of link suggestions while typing a
// link.
import type { Editor } from '@tiptap/core';
import { useEffect, useState } from 'react';
import { spellingApi } from '../../api/api';
import { BinderIcon } from '../../binder/icons';
import { translate } from '../../i18n/i18n';
import { ContextMenu, ContextMenuItem, ContextMenuSeparator } from '../../ui/ContextMenu';
import { pictureInsertionOf, selectedPicture } from '../pictures/pictureEditing';
import { PicturePanel } from '../pictures/PicturePanel';
import { acceptWord, misspellingAt } from './spellcheck';
import { insertLinkTarget, linkQueryKey, suggestLinkTargets, type LinkTarget } from './wikiLinks';

const SUGGEST_RETRIES_MS = [150, 400, 1000, 2500, 5000];

interface SpellMenuState {
  x: number;
  y: number;
  from: number;
  to: number;
  word: string;
}

export function SpellMenu({ editor, menu, onClose }: { editor: Editor; menu: SpellMenuState; onClose: () => void }) {
  const [suggestions, setSuggestions] = useState<string[] | null>(null);
  useEffect(() => {
    let current = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    setSuggestions(null);
    // The core answers within a short budget and keeps what its checkers
    // find later for the next call about the word: an empty answer is asked
    // again a few times while the menu stays open.
    const ask = (retry: number) =>
      spellingApi.spellSuggest(menu.word).then(
        (list) => {
          if (!current) return;
          const found = Array.isArray(list) ? list : [];
          setSuggestions((shown) => (found.length || !shown?.length ? found : shown));
          if (!found.length && retry < SUGGEST_RETRIES_MS.length) timer = setTimeout(() => void ask(retry + 1), SUGGEST_RETRIES_MS[retry]);
        },
        () => current && setSuggestions((shown) => shown ?? []),
      );
    void ask(0);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [menu.word, menu.from]);
  const editable = editor.isEditable;
  const replace = (text: string) => {
    if (!editor.isEditable || editor.state.doc.textBetween(menu.from, menu.to) !== menu.word) return;
    editor.chain().focus().insertContentAt({ from: menu.from, to: menu.to }, text).run();
  };
  const rows = (suggestions?.length || 1) + 3;
  return (
    <ContextMenu x={menu.x} y={menu.y} rows={rows} onClose={onClose} label={menu.word}>
      {suggestions === null && <ContextMenuItem label={translate('Looking for suggestions…')} disabled onClick={() => undefined} />}
      {suggestions?.length === 0 && <ContextMenuItem label={translate('No suggestions')} disabled onClick={() => undefined} />}
      {suggestions?.map((s) => <ContextMenuItem key={s} label={s} disabled={!editable} onClick={() => replace(s)} />)}
      <ContextMenuSeparator />
      <ContextMenuItem
        label={translate('Add “{word}” to Dictionary', { word: menu.word })}
        onClick={() => {
          spellingApi.addToDictionary(menu.word).then(
            () => acceptWord(menu.word, 'dictionary'),
            () => undefined,
          );
        }}
      />
      <ContextMenuItem label={translate('Ignore')} onClick={() => acceptWord(menu.word, 'ignore')} />
    </ContextMenu>
  );
}

const iconFor = (target: LinkTarget) =>
  target.sheet === 'character' ? 'character:sheet' : target.sheet === 'place' ? 'location:sheet' : 'notes:grey';

export function LinkSuggestions({ editor }: { editor: Editor }) {
  const query = linkQueryKey.getState(editor.state);
  if (!query || query.from < 0 || !editor.isEditable) return null;
  const entries = suggestLinkTargets(query.query);
  let place: { left: number; top: number };
  try {
    const at = editor.view.coordsAtPos(query.from);
    place = { left: Math.max(4, Math.min(at.left, window.innerWidth - 344)), top: at.bottom + 4 };
  } catch {
    return null;
  }
  const choice = Math.min(query.choice, entries.length - 1);
  return (
    <div className="wm-link-suggestions" role="listbox" aria-label={translate('Link to document')} style={place}>
      <div className="wm-link-title">{translate('Link to document')}</div>
      {entries.map((target, i) => (
        <div
          key={target.id}
          role="option"
          aria-selected={i === choice}
          className={'wm-link-entry' + (i === choice ? ' chosen' : '')}
          onMouseDown={(event) => {
            event.preventDefault();
            insertLinkTarget(editor.view, target);
          }}
        >
          <BinderIcon id={iconFor(target)} size={14} />
          <span>{target.title}</span>
        </div>
      ))}
      {entries.length ? (
        <div className="wm-link-hint">{translate('↑↓ choose · Enter insert · Esc close')}</div>
      ) : (
        <div className="wm-link-hint">
          {translate('No document called “{title}”. Close with ]] to link it anyway.', { title: query.query })}
        </div>
      )}
    </div>
  );
}

/** Hosts the aids' floating parts; drawn by the editor component beside its text. */
export function EditorAids({ editor, onError }: { editor: Editor; onError?: (text: string) => void }) {
  const [menu, setMenu] = useState<SpellMenuState | null>(null);
  const [focused, setFocused] = useState(false);
  const [, setTick] = useState(0);
  const insertion = pictureInsertionOf(editor);
  if (insertion) insertion.onError = (text) => onError?.(text);
  useEffect(() => {
    // Only a change of the link query or the selected picture redraws: typing elsewhere renders nothing.
    const key = () => {
      const picture = selectedPicture(editor.state);
      return [linkQueryKey.getState(editor.state), picture ? `${picture.pos}:${JSON.stringify(picture.image)}` : ''] as const;
    };
    let shown = key();
    const redraw = () => {
      const now = key();
      if (now[0] === shown[0] && now[1] === shown[1]) return;
      shown = now;
      setTick((n) => n + 1);
    };
    const focusChanged = () => setFocused(editor.isFocused || !!document.activeElement?.closest('.picture-panel'));
    // The editor may hold the focus already (a new document takes the caret as it is made).
    focusChanged();
    editor.on('focus', focusChanged);
    editor.on('blur', focusChanged);
    document.addEventListener('focusin', focusChanged);
    const onMenu = (event: MouseEvent) => {
      const at = editor.view.posAtCoords({ left: event.clientX, top: event.clientY });
      const hit = at ? misspellingAt(editor.state, at.pos) : null;
      setMenu(null);
      if (!hit) return;
      event.preventDefault();
      setMenu({ x: event.clientX, y: event.clientY, ...hit });
    };
    editor.on('transaction', redraw);
    const dom = editor.view.dom as HTMLElement;
    dom.addEventListener('contextmenu', onMenu);
    return () => {
      editor.off('transaction', redraw);
      editor.off('focus', focusChanged);
      editor.off('blur', focusChanged);
      document.removeEventListener('focusin', focusChanged);
      dom.removeEventListener('contextmenu', onMenu);
    };
  }, [editor]);
  const picture = editor.isEditable ? selectedPicture(editor.state) : null;
  return (
    <>
      <LinkSuggestions editor={editor} />
      {picture && insertion && focused && <PicturePanel editor={editor} picture={picture} insertion={insertion} />}
      {menu && <SpellMenu editor={editor} menu={menu} onClose={() => setMenu(null)} />}
    </>
  );
}
