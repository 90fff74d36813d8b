// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { CharacterRow } from '../../characters/characters';
import type { Edit } from '../model/edits';
import type { MapData, PaletteItem, Relationship } from '../model/types';
import { ItemView } from './ItemView';
import { MapDetails, detailsTarget } from './MapDetails';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLDivElement;
beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

const person = (id: string, name: string): CharacterRow => ({ id, name, color: '#c2475a', aliases: [], total: 0, by_document: {} });
const cast = [person('a', 'Ana'), person('b', 'Berto')];
const relationship = (fields: Partial<Relationship>): Relationship => ({ id: 'r', from: 'a', to: 'b', label: '', back: '', mutual: true, kind: '', color: '', line: '', note: '', ...fields });
const dataWith = (r: Relationship): MapData => ({ map: { characters: { a: { x: 0, y: 0 }, b: { x: 300, y: 0 } }, bends: {}, items: [], arrows: [] }, relationships: [r] });

/** The details of one selected id over live data: every change applies. */
function Details({ start, selected, editable = true }: { start: MapData; selected: string; editable?: boolean }) {
  const [data, setData] = useState(start);
  const target = detailsTarget([selected], data, cast)!;
  const none = () => undefined;
  return (
    <>
      <output>{JSON.stringify(data.relationships[0])}</output>
      <MapDetails
        target={target}
        data={data}
        characters={cast}
        editable={editable}
        change={(edit: Edit) => setData((d) => edit(d))}
        onRole={none}
        onEdit={none}
        onOpenSheet={none}
        onJoin={none}
        onDelete={none}
        onSelect={none}
        onGoTo={none}
        onHover={none}
        onClose={none}
      />
    </>
  );
}

const stored = (): Relationship => JSON.parse(host.querySelector('output')!.textContent!);
const button = (text: string) => [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text) ?? null;
const click = (text: string) => act(() => button(text)!.click());

describe('relationship details', () => {
  it('choosing a kind for a relationship with words of its own opens its suggestions first; Keep my words sets only the kind', () => {
    act(() => root.render(<Details start={dataWith(relationship({ label: 'Rival' }))} selected="r" />));
    click('Conflict');
    expect(stored().kind).toBe('');
    expect(button('Sworn enemy')).not.toBeNull();
    click('Keep my words');
    expect(stored()).toMatchObject({ kind: 'conflict', label: 'Rival' });
  });

  it('without words a kind is set at once, and a suggestion gives its wordings and direction', () => {
    act(() => root.render(<Details start={dataWith(relationship({}))} selected="r" />));
    expect(button('Sworn enemy')).toBeNull();
    click('Conflict');
    expect(stored().kind).toBe('conflict');
    click('Betrayed');
    expect(stored()).toMatchObject({ kind: 'conflict', label: 'Betrayed', back: '', mutual: false });
    click('Family');
    click('Parent ⇄ Child');
    expect(stored()).toMatchObject({ kind: 'family', label: 'Parent', back: 'Child', mutual: true });
  });

  it('locked, shows every field and changes none; the character details keep only Open sheet', () => {
    act(() => root.render(<Details start={dataWith(relationship({ label: 'Rival' }))} selected="r" editable={false} />));
    expect(host.querySelector('fieldset')!.disabled).toBe(true);
    expect(host.querySelectorAll('input').length).toBeGreaterThan(0);
    act(() => root.render(<Details start={dataWith(relationship({}))} selected="a" editable={false} />));
    expect(host.querySelector('select')!.disabled).toBe(true);
    expect([...host.querySelectorAll('.rm-details-buttons button')].map((b) => b.textContent)).toEqual(['Open sheet']);
  });
});

describe('a palette open for writing', () => {
  const palette = (colors: string[]): PaletteItem => ({ id: 'p', kind: 'palette', x: 0, y: 0, width: 270, height: 96, title: '', colors });
  const show = (item: PaletteItem) =>
    act(() =>
      root.render(
        <ItemView item={item} box={{ x: 0, y: 0, w: 270, h: 96 }} classes="" writing writable onPatch={() => undefined} onStopEditing={() => undefined} onHeight={() => undefined} onOpenDocument={() => undefined} />,
      ),
    );
  it('offers no new colour at ten, and no removal of the last one', () => {
    show(palette(Array.from({ length: 10 }, () => '#123456')));
    expect(button('Add a colour')).toBeNull();
    expect(host.querySelectorAll('[aria-label="Remove"]')).toHaveLength(10);
    show(palette(['#123456']));
    expect(button('Add a colour')).not.toBeNull();
    expect(host.querySelectorAll('[aria-label="Remove"]')).toHaveLength(0);
  });
});
