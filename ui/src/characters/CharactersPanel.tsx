// The binder column's Characters tab: who is named how often, in the whole
// story or in the current chapter; adding characters by name; the row menu
// and the character dialog.
import { useEffect, useState } from 'react';
import { characterApi, documentApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { displayTitle } from '../binder/binderModel';
import { currentLanguage, translate, translatePlural } from '../i18n/i18n';
import { ContextMenu, ContextMenuItem, ContextMenuSeparator } from '../ui/ContextMenu';
import { Dialog } from '../ui/Dialog';
import { safeHex } from '../editor/safeValues';
import { useCharacters } from './CharacterProvider';
import { DEFAULT_VIEW, PortraitEditor, preparePortrait, type PortraitView } from './PortraitEditor';
import { CHARACTER_COLOURS, chapterCount, initialOf, portraitPlacement, type CharacterRow } from './characters';

const SCOPE_KEY = 'wm.characters.scope';
const portraits = new Map<string, { url: string; aspect: number }>();

function readScope(): 'all' | 'chapter' {
  try {
    return localStorage.getItem(SCOPE_KEY) === 'chapter' ? 'chapter' : 'all';
  } catch {
    return 'all';
  }
}

export function CharacterAvatar({ character, size = 28 }: { character: CharacterRow; size?: number }) {
  const portraitId = character.portrait?.id ?? null;
  const [portrait, setPortrait] = useState(() => (portraitId ? (portraits.get(portraitId) ?? null) : null));
  useEffect(() => {
    if (!portraitId) return setPortrait(null);
    if (portraits.has(portraitId)) return setPortrait(portraits.get(portraitId)!);
    let live = true;
    characterApi.getCharacterPortrait(portraitId).then(
      (url) => {
        if (!url || !url.startsWith('data:image/')) return;
        const img = new Image();
        img.onload = () => {
          const entry = { url, aspect: img.naturalHeight ? img.naturalWidth / img.naturalHeight : 1 };
          portraits.set(portraitId, entry);
          if (live) setPortrait(entry);
        };
        img.src = url;
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [portraitId]);
  const colour = safeHex(character.color) ?? 'var(--accent)';
  return (
    <span
      className="character-avatar"
      ref={(el) => {
        el?.style.setProperty('--character', colour);
        el?.style.setProperty('--size', `${size}px`);
      }}
    >
      {portrait && character.portrait ? (
        <img
          alt=""
          src={portrait.url}
          ref={(el) => {
            if (!el || !character.portrait) return;
            const place = portraitPlacement(portrait.aspect, character.portrait);
            Object.assign(el.style, place);
          }}
        />
      ) : (
        initialOf(character.name, currentLanguage())
      )}
    </span>
  );
}

export function CharacterDialog({ character, onOpenSheet, onClose }: { character: CharacterRow; onOpenSheet: () => void; onClose: () => void }) {
  const { update } = useCharacters();
  const [name, setName] = useState(character.name);
  const [aliases, setAliases] = useState((character.aliases ?? []).join(', '));
  const [color, setColor] = useState(character.color);
  const [saving, setSaving] = useState(false);
  const [picture, setPicture] = useState<{ url: string; aspect: number } | null>(() => (character.portrait ? (portraits.get(character.portrait.id) ?? null) : null));
  const [view, setView] = useState<PortraitView>(() => (character.portrait ? { x: character.portrait.x, y: character.portrait.y, zoom: character.portrait.zoom } : DEFAULT_VIEW));
  const [chosen, setChosen] = useState(false);
  const [removed, setRemoved] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const sample = name.trim() || '…';
  const save = async () => {
    setSaving(true);
    const args: Record<string, unknown> = { id: character.id, name };
    if (color !== character.color) args.color = color;
    if (aliases !== (character.aliases ?? []).join(', ')) args.aliases = aliases.split(',');
    if (removed) args.remove_portrait = true;
    else if (picture && (chosen || character.portrait)) {
      args.portrait_view = view;
      if (chosen) args.portrait = picture.url;
    }
    const done = await update(args);
    setSaving(false);
    if (done) onClose();
  };
  return (
    <Dialog
      title={translate('Edit character')}
      onOutside={onClose}
      onEscape={onClose}
      className="character-dialog"
      footer={
        <>
          <button type="button" onClick={onOpenSheet}>
            {translate('Open sheet')}
          </button>
          <span className="dialog-spacer" />
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="primary" disabled={saving || !name.trim()} onClick={() => void save()}>
            {translate('Save')}
          </button>
        </>
      }
    >
      <PortraitEditor
        picture={picture}
        view={view}
        initial={initialOf(name, currentLanguage())}
        onView={setView}
        onChoose={(file) => {
          preparePortrait(file).then(
            (next) => {
              setPicture(next);
              setView(DEFAULT_VIEW);
              setChosen(true);
              setRemoved(false);
              setError(null);
            },
            () => setError(translate('The image could not be read.')),
          );
        }}
        onRemove={() => {
          setPicture(null);
          setRemoved(true);
          setChosen(false);
        }}
      />
      {error && <div className="dialog-error">{error}</div>}
      <label className="character-field">
        <span>{translate('Name')}</span>
        <input autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="character-field">
        <span>{translate('Also called')}</span>
        <input placeholder={translate('Nickname, surname… separated by commas')} value={aliases} onChange={(e) => setAliases(e.target.value)} />
        <small>{translate('These names are marked and counted as this character too.')}</small>
      </label>
      <div className="character-field">
        <span>{translate('Colour')}</span>
        <div className="character-swatches">
          {CHARACTER_COLOURS.map((c) => (
            <button
              key={c}
              type="button"
              className={'character-swatch' + (c === color ? ' chosen' : '')}
              aria-label={c}
              aria-pressed={c === color}
              ref={(el) => el?.style.setProperty('--character', c)}
              onClick={() => setColor(c)}
            />
          ))}
          <label className={'character-swatch other' + (CHARACTER_COLOURS.includes(color) ? '' : ' chosen')} title={translate('Another colour')}>
            <input type="color" value={safeHex(color) ?? '#888888'} onChange={(e) => setColor(e.target.value)} aria-label={translate('Another colour')} />
          </label>
        </div>
        <span className="character-sample">
          <span className="wm-character" ref={(el) => el?.style.setProperty('--character', safeHex(color) ?? 'var(--accent)')}>
            {sample}
          </span>
        </span>
      </div>
    </Dialog>
  );
}

export function CharactersPanel({
  binder,
  onOpenDocument,
  onOpenMap,
  onRefresh,
  onError,
}: {
  binder: DocumentSummary[];
  onOpenDocument: (id: string, kind: string) => void;
  onOpenMap?: (characterId: string) => void;
  onRefresh: () => Promise<void> | void;
  onError: (text: string) => void;
}) {
  const { characters, chapter, add } = useCharacters();
  const [scope, setScope] = useState(readScope);
  const [typed, setTyped] = useState('');
  const [menu, setMenu] = useState<{ x: number; y: number; character: CharacterRow } | null>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const choose = (next: 'all' | 'chapter') => {
    setScope(next);
    try {
      localStorage.setItem(SCOPE_KEY, next);
    } catch {
      // Only this session remembers the scope.
    }
  };
  const inChapter = scope === 'chapter';
  const rows = (characters ?? [])
    .map((c) => ({ c, n: inChapter ? chapterCount(binder, chapter, c) : c.total }))
    .filter((r) => !inChapter || r.n > 0)
    .sort((a, b) => b.n - a.n || a.c.name.localeCompare(b.c.name, currentLanguage()));
  const openSheet = (c: CharacterRow) => {
    setMenu(null);
    setEditing(null);
    onOpenDocument(c.id, binder.find((r) => r.id === c.id)?.kind ?? 'research');
  };
  const editingRow = characters?.find((c) => c.id === editing) ?? null;
  return (
    <div className="characters-panel">
      <div className="characters-scope" role="tablist" aria-label={translate('Characters')}>
        {(['all', 'chapter'] as const).map((s) => (
          <button key={s} type="button" role="tab" aria-selected={scope === s} className={scope === s ? 'active' : ''} onClick={() => choose(s)}>
            {s === 'all' ? translate('All') : translate('In Chapter')}
          </button>
        ))}
      </div>
      {inChapter && chapter && <div className="characters-chapter">{displayTitle(chapter)}</div>}
      <div className="characters-list">
        {rows.map(({ c, n }) => (
          <button
            key={c.id}
            type="button"
            className={'character-row' + (n === 0 ? ' muted' : '')}
            onClick={() => setEditing(c.id)}
            onContextMenu={(e) => {
              e.preventDefault();
              setMenu({ x: e.clientX, y: e.clientY, character: c });
            }}
          >
            <CharacterAvatar character={c} />
            <span className="character-name">{c.name}</span>
            <span
              className="character-count"
              title={
                inChapter
                  ? translatePlural(n, 'Named {n} time in this chapter', 'Named {n} times in this chapter')
                  : translatePlural(n, 'Named {n} time in the story', 'Named {n} times in the story')
              }
            >
              ×{n}
            </span>
          </button>
        ))}
        {characters && rows.length === 0 && (
          <div className="characters-empty">
            {characters.length === 0
              ? translate('Add the characters of your story and their names will be marked as you write.')
              : inChapter && !chapter
                ? translate('Open a chapter to see who appears in it.')
                : translate('Nobody is named in this chapter yet.')}
          </div>
        )}
      </div>
      <form
        className="characters-add"
        onSubmit={(e) => {
          e.preventDefault();
          void add(typed).then((done) => done && setTyped(''));
        }}
      >
        <input placeholder={translate('Add a character…')} value={typed} onChange={(e) => setTyped(e.target.value)} aria-label={translate('Add a character…')} />
        <button type="submit" title={translate('Add')} aria-label={translate('Add')} disabled={!typed.trim()}>
          +
        </button>
      </form>
      {menu && (
        <ContextMenu x={menu.x} y={menu.y} rows={onOpenMap ? 5 : 4} onClose={() => setMenu(null)} label={menu.character.name}>
          <ContextMenuItem label={translate('Edit…')} onClick={() => setEditing(menu.character.id)} />
          <ContextMenuItem label={translate('Open sheet')} onClick={() => openSheet(menu.character)} />
          {onOpenMap && (
            <ContextMenuItem
              label={translate('See on the relationship map')}
              onClick={() => {
                setMenu(null);
                onOpenMap(menu.character.id);
              }}
            />
          )}
          <ContextMenuSeparator />
          <ContextMenuItem
            label={translate('Move to Trash')}
            onClick={() => {
              documentApi.moveToTrash(menu.character.id).then(
                () => void onRefresh(),
                (reason) => onError(String(reason)),
              );
            }}
          />
        </ContextMenu>
      )}
      {editingRow && <CharacterDialog character={editingRow} onOpenSheet={() => openSheet(editingRow)} onClose={() => setEditing(null)} />}
    </div>
  );
}
