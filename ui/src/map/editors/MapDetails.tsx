// The details panel at the right of the map for the one selected character,
// relationship or arrow. Every change is one edit of the map's data; typing
// in a field of a line is one undo group per line and field.
import { useState } from 'react';
import { CharacterAvatar } from '../../characters/CharactersPanel';
import type { CharacterRow } from '../../characters/characters';
import { currentLanguage, translate, translatePlural } from '../../i18n/i18n';
import { UiIcon } from '../../ui/UiIcon';
import { kindName, kindOf, lineText, relationshipColour, RELATIONSHIP_KINDS, type KindSuggestion } from '../kinds';
import { flipRelationship, patchArrow, patchRelationship, setBend, setHidden, type Edit } from '../model/edits';
import type { MapArrow, MapData, Relationship } from '../model/types';
import { INK_COLOURS, LINE_STYLES, ROLES } from '../model/vocabulary';
import { ColourChoices } from '../board/MapToolbar';

export type DetailsTarget =
  | { kind: 'character'; id: string; character: CharacterRow }
  | { kind: 'relationship'; id: string; relationship: Relationship; from: CharacterRow; to: CharacterRow }
  | { kind: 'arrow'; id: string; arrow: MapArrow };

export function detailsTarget(selection: readonly string[], data: MapData, characters: readonly CharacterRow[]): DetailsTarget | null {
  if (selection.length !== 1) return null;
  const id = selection[0];
  const character = characters.find((c) => c.id === id);
  if (character) return { kind: 'character', id, character };
  const relationship = data.relationships.find((r) => r.id === id);
  if (relationship) {
    const from = characters.find((c) => c.id === relationship.from);
    const to = characters.find((c) => c.id === relationship.to);
    return from && to ? { kind: 'relationship', id, relationship, from, to } : null;
  }
  const arrow = data.map.arrows.find((a) => a.id === id);
  return arrow ? { kind: 'arrow', id, arrow } : null;
}

/** The text of a relationship seen from one of its characters. */
export function textSeenFrom(r: Relationship, characterId: string): string {
  if (r.to === characterId && r.mutual && r.back) return r.back;
  if (r.label) return r.label;
  if (r.kind) return kindName(r.kind);
  return translate('No name');
}

/** What a suggestion shows: its wordings as a line would show them. */
export function suggestionText(s: KindSuggestion): string {
  return lineText({ label: translate(s.label), back: s.back ? translate(s.back) : '', mutual: !s.oneWay, kind: '' });
}

export interface MapDetailsProps {
  target: DetailsTarget;
  data: MapData;
  characters: CharacterRow[];
  editable: boolean;
  change: (edit: Edit, group?: string) => void;
  onRole: (id: string, role: string) => void;
  onEdit: (id: string) => void;
  onOpenSheet: (id: string) => void;
  onJoin: (from: string, to: string) => void;
  onDelete: () => void;
  onSelect: (id: string) => void;
  onGoTo: (id: string) => void;
  onHover: (id: string | null) => void;
  onClose: () => void;
}

function Direction({ mutual, editable, onMutual, onSwap, colour }: { mutual: boolean; editable: boolean; onMutual: (m: boolean) => void; onSwap: () => void; colour?: string }) {
  return (
    <div className="rm-direction" style={colour ? { color: colour } : undefined}>
      <button type="button" className={'rm-button' + (!mutual ? ' active' : '')} aria-pressed={!mutual} disabled={!editable} onClick={() => onMutual(false)}>
        <UiIcon name="arrow" /> {translate('One way')}
      </button>
      <button type="button" className={'rm-button' + (mutual ? ' active' : '')} aria-pressed={mutual} disabled={!editable} onClick={() => onMutual(true)}>
        <UiIcon name="doubleArrow" /> {translate('Both ways')}
      </button>
      <button type="button" className="rm-button" title={translate('Swap the two sides')} aria-label={translate('Swap the two sides')} disabled={!editable} onClick={onSwap}>
        <UiIcon name="swapSides" />
      </button>
    </div>
  );
}

function LineStyle({ value, fallback, editable, onChoose }: { value: string; fallback: string; editable: boolean; onChoose: (line: string) => void }) {
  const shown = value || fallback;
  return (
    <div className="rm-line-styles" role="radiogroup" aria-label={translate('Line')}>
      {LINE_STYLES.map((s) => (
        <button
          key={s.id}
          type="button"
          role="radio"
          aria-checked={shown === s.id}
          className={'rm-button' + (shown === s.id ? ' active' : '')}
          disabled={!editable}
          onClick={() => onChoose(s.id === fallback ? '' : s.id)}
          title={translate(s.name)}
        >
          <svg width="34" height="8" aria-hidden="true">
            <line x1="2" y1="4" x2="32" y2="4" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeDasharray={s.id === 'dashed' ? '6 4' : s.id === 'dotted' ? '0.1 5' : undefined} />
          </svg>
          <span className="rm-visually-hidden">{translate(s.name)}</span>
        </button>
      ))}
    </div>
  );
}

function CharacterDetails({ character, p }: { character: CharacterRow; p: MapDetailsProps }) {
  const rows = p.data.relationships.filter((r) => (r.from === character.id || r.to === character.id) && p.characters.some((c) => c.id === (r.from === character.id ? r.to : r.from)));
  const others = p.characters.filter((c) => c.id !== character.id).sort((a, b) => a.name.localeCompare(b.name, currentLanguage()));
  return (
    <>
      <div className="rm-details-head">
        <CharacterAvatar character={character} size={76} />
        <div>
          <h2>{character.name}</h2>
          {character.aliases?.length > 0 && <div className="rm-aliases">{character.aliases.join(', ')}</div>}
        </div>
      </div>
      <label className="rm-field">
        <span>{translate('Part in the story')}</span>
        <select value={ROLES.some((r) => r.id === character.role) ? character.role : ''} disabled={!p.editable} onChange={(e) => p.onRole(character.id, e.target.value)}>
          <option value="">{translate('No part in the story')}</option>
          {ROLES.map((r) => (
            <option key={r.id} value={r.id}>
              {translate(r.name)}
            </option>
          ))}
        </select>
      </label>
      <div className="rm-count-line">{translatePlural(character.total ?? 0, 'Named {n} time in the story', 'Named {n} times in the story')}</div>
      <div className="rm-details-buttons">
        {p.editable && (
          <button type="button" className="rm-button" onClick={() => p.onEdit(character.id)}>
            {translate('Edit…')}
          </button>
        )}
        <button type="button" className="rm-button" onClick={() => p.onOpenSheet(character.id)}>
          {translate('Open sheet')}
        </button>
        {p.editable && (
          <button type="button" className="rm-button" title={translate('Hide from the map')} aria-label={translate('Hide from the map')} onClick={() => p.change(setHidden([character.id], true))}>
            <UiIcon name="eyeOff" />
          </button>
        )}
      </div>
      <h3>{translate('Relationships')}</h3>
      {rows.length === 0 && <div className="rm-empty-list">{translate('None yet. Drag one of the dots of the card to another character.')}</div>}
      {rows.map((r) => {
        const otherId = r.from === character.id ? r.to : r.from;
        const other = p.characters.find((c) => c.id === otherId)!;
        return (
          <button key={r.id} type="button" className="rm-rel-row" onClick={() => p.onSelect(r.id)} onMouseEnter={() => p.onHover(r.id)} onMouseLeave={() => p.onHover(null)}>
            <span className="rm-chip-text" style={{ background: relationshipColour(r) }}>
              {textSeenFrom(r, character.id)}
            </span>
            <span className="rm-dir">{r.mutual ? '⇄' : r.from === character.id ? '→' : '←'}</span>
            <CharacterAvatar character={other} size={22} />
            <span className="rm-row-name">{other.name}</span>
          </button>
        );
      })}
      {p.editable && others.length > 0 && (
        <label className="rm-field">
          <span>{translate('Add relationship with…')}</span>
          <select
            value=""
            onChange={(e) => {
              if (e.target.value) p.onJoin(character.id, e.target.value);
            }}
          >
            <option value="">—</option>
            {others.map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </label>
      )}
    </>
  );
}

function RelationshipDetails({ r, from, to, p }: { r: Relationship; from: CharacterRow; to: CharacterRow; p: MapDetailsProps }) {
  const [opened, setOpened] = useState<string | null>(null);
  const patch = (fields: Partial<Relationship>, group?: string) => p.change(patchRelationship(r.id, fields), group);
  const colour = relationshipColour(r);
  const shownKind = opened ?? (r.kind || null);
  const suggestions = shownKind ? kindOf(shownKind).suggestions : [];
  const chooseKind = (id: string) => {
    if ((r.label || r.back) && kindOf(id).suggestions.length) setOpened(id);
    else {
      setOpened(null);
      patch({ kind: id });
    }
  };
  const person = (c: CharacterRow) => (
    <button type="button" className="rm-person" onClick={() => p.onGoTo(c.id)}>
      <CharacterAvatar character={c} size={48} />
      <span>{c.name}</span>
    </button>
  );
  const otherColours = RELATIONSHIP_KINDS.filter((k) => k.id !== kindOf(r.kind).id).map((k) => k.color);
  return (
    <>
      <div className="rm-pair">
        {person(from)}
        <span className="rm-pair-line" style={{ color: colour }}>
          <UiIcon name={r.mutual ? 'doubleArrow' : 'arrow'} size={22} />
        </span>
        {person(to)}
      </div>
      <fieldset disabled={!p.editable} className="rm-fields">
        <Direction mutual={r.mutual} editable={p.editable} onMutual={(mutual) => patch({ mutual })} onSwap={() => p.change(flipRelationship(r.id))} />
        <h3>{translate('What is between them')}</h3>
        <div className="rm-kinds" role="group" aria-label={translate('Kind of relationship')}>
          {RELATIONSHIP_KINDS.map((k) => (
            <button key={k.id} type="button" className={'rm-kind' + (kindOf(r.kind).id === k.id && r.kind ? ' chosen' : '') + (opened === k.id ? ' opened' : '')} aria-pressed={r.kind === k.id} onClick={() => chooseKind(k.id)}>
              <span className="rm-dot" style={{ background: k.color }} />
              {kindName(k.id)}
            </button>
          ))}
        </div>
        {suggestions.length > 0 && (
          <div className="rm-suggestions">
            {suggestions.map((s) => {
              const label = translate(s.label);
              const marked = r.kind === shownKind && r.label === label;
              return (
                <button
                  key={s.label}
                  type="button"
                  className={'rm-suggestion' + (marked ? ' chosen' : '')}
                  aria-pressed={marked}
                  onClick={() => {
                    setOpened(null);
                    patch({ kind: shownKind!, label, back: s.back ? translate(s.back) : '', mutual: !s.oneWay });
                  }}
                >
                  {suggestionText(s)}
                </button>
              );
            })}
            {opened && opened !== r.kind && (
              <button
                type="button"
                className="rm-suggestion keep"
                onClick={() => {
                  patch({ kind: opened });
                  setOpened(null);
                }}
              >
                {translate('Keep my words')}
              </button>
            )}
          </div>
        )}
        <label className="rm-field">
          <span>{translate('What {a} is to {b}', { a: from.name, b: to.name })}</span>
          <input value={r.label} placeholder={translate('In your own words')} onChange={(e) => patch({ label: e.target.value }, `${r.id}.label`)} />
        </label>
        {r.mutual && (
          <label className="rm-field">
            <span>{translate('What {a} is to {b}', { a: to.name, b: from.name })}</span>
            <input value={r.back} placeholder={r.label ? translate('The same') : translate('In your own words')} onChange={(e) => patch({ back: e.target.value }, `${r.id}.back`)} />
          </label>
        )}
        <label className="rm-field">
          <span>{translate('Notes')}</span>
          <textarea rows={3} value={r.note} placeholder={translate('How it began, what it hides, how it changes…')} onChange={(e) => patch({ note: e.target.value }, `${r.id}.note`)} />
        </label>
        <h3>{translate('Line')}</h3>
        <LineStyle value={r.line} fallback="dashed" editable={p.editable} onChoose={(line) => patch({ line })} />
        <ColourChoices colours={['', ...otherColours]} value={r.color} defaultSwatch={kindOf(r.kind).color} onChoose={(color) => patch({ color }, `${r.id}.color`)} />
        <LineEnd id={r.id} p={p} />
      </fieldset>
    </>
  );
}

function LineEnd({ id, p }: { id: string; p: MapDetailsProps }) {
  if (!p.editable) return null;
  return (
    <div className="rm-details-buttons">
      {Object.prototype.hasOwnProperty.call(p.data.map.bends, id) && (
        <button type="button" className="rm-button" onClick={() => p.change(setBend(id, null))}>
          {translate('Undo the bend')}
        </button>
      )}
      <button type="button" className="rm-button danger" onClick={p.onDelete}>
        {translate('Delete')}
      </button>
    </div>
  );
}

function ArrowDetails({ a, p }: { a: MapArrow; p: MapDetailsProps }) {
  const patch = (fields: Partial<MapArrow>, group?: string) => p.change(patchArrow(a.id, fields), group);
  return (
    <fieldset disabled={!p.editable} className="rm-fields">
      <h2>{translate('Arrow')}</h2>
      <Direction mutual={a.mutual} editable={p.editable} onMutual={(mutual) => patch({ mutual })} onSwap={() => patch({ from: a.to, to: a.from })} />
      <label className="rm-field">
        <span>{translate('Text')}</span>
        <input autoFocus value={a.label} onChange={(e) => patch({ label: e.target.value }, `${a.id}.label`)} />
      </label>
      <h3>{translate('Line')}</h3>
      <LineStyle value={a.line} fallback="solid" editable={p.editable} onChoose={(line) => patch({ line })} />
      <ColourChoices colours={INK_COLOURS} value={a.color} onChoose={(color) => patch({ color }, `${a.id}.color`)} />
      <LineEnd id={a.id} p={p} />
    </fieldset>
  );
}

export function MapDetails(p: MapDetailsProps) {
  const t = p.target;
  const title = t.kind === 'character' ? t.character.name : t.kind === 'relationship' ? translate('Relationship') : translate('Arrow');
  return (
    <aside className="rm-details rm-float" aria-label={title}>
      <div className="rm-details-top">
        <span>{title}</span>
        <button type="button" className="rm-icon-button" title={translate('Close')} aria-label={translate('Close')} onClick={p.onClose}>
          <UiIcon name="cross" size={13} />
        </button>
      </div>
      {t.kind === 'character' && <CharacterDetails character={t.character} p={p} />}
      {t.kind === 'relationship' && <RelationshipDetails r={t.relationship} from={t.from} to={t.to} p={p} />}
      {t.kind === 'arrow' && <ArrowDetails a={t.arrow} p={p} />}
    </aside>
  );
}
