import { describe, expect, it } from 'vitest';
import {
  arrangePlaces,
  deleteFromMap,
  duplicateItems,
  flipRelationship,
  join,
  moveNodes,
  paintItems,
  patchItem,
  placeNewItem,
  reorderItems,
  setBend,
  setHidden,
  setPlaces,
} from './edits';
import type { MapData, MapItem, Relationship } from './types';
import { isLightColour, newMapItem } from './vocabulary';

const A = 'aaaaaaaa-0000-4000-8000-000000000001';
const B = 'aaaaaaaa-0000-4000-8000-000000000002';
const note = (id: string, x = 0): MapItem => ({ id, kind: 'note', x, y: 0, width: 190, height: 150, text: id, color: '' });

function fixture(): MapData {
  const rel: Relationship = { id: 'r1', from: A, to: B, label: 'Boss', back: 'Employee', mutual: true, kind: '', color: '', line: '', note: '' };
  return {
    map: {
      characters: { [A]: { x: 0, y: 0 }, [B]: { x: 300, y: 0 } },
      bends: { r1: 20 },
      items: [note('n1'), note('n2', 400), note('n3', 800)],
      arrows: [
        { id: 'a1', from: 'n1', to: 'n2', label: '', color: '', line: '', mutual: false },
        { id: 'a2', from: 'n2', to: 'n3', label: '', color: '', line: '', mutual: false },
        { id: 'a3', from: A, to: 'n3', label: '', color: '', line: '', mutual: false },
      ],
      background: 'kraft',
    },
    relationships: [rel],
  };
}

describe('map edits', () => {
  it('give back the very same value when nothing changes', () => {
    const data = fixture();
    for (const edit of [moveNodes([A], 0, 0), setBend('r1', 20), setBend('none', null), patchItem('n1', { text: 'n1' }), reorderItems(['n3'], 'front'), setHidden([A], false)]) {
      expect(edit(data)).toBe(data);
    }
  });

  it('move cards and items together', () => {
    const next = moveNodes([A, 'n2'], 5, -3)(fixture());
    expect(next.map.characters[A]).toEqual({ x: 5, y: -3 });
    expect(next.map.items.map((i) => [i.x, i.y])).toEqual([[0, 0], [405, -3], [800, 0]]);
  });

  it('deleting a character, a relationship and an item hides the character and removes the rest with the arrows of that item', () => {
    const next = deleteFromMap([A, 'r1', 'n2'])(fixture());
    expect(next.map.characters[A]).toEqual({ x: 0, y: 0, hidden: true });
    expect(next.relationships).toEqual([]);
    expect(next.map.items.map((i) => i.id)).toEqual(['n1', 'n3']);
    // The arrow from the hidden character stays; the two touching n2 go.
    expect(next.map.arrows.map((a) => a.id)).toEqual(['a3']);
    expect(setPlaces([[A, { x: 9, y: 9 }]])(next).map.characters[A]).toEqual({ x: 9, y: 9 });
  });

  it('duplicate copies the items and only the arrows between two copies', () => {
    const data = fixture();
    const { items, arrows } = duplicateItems(data, ['n1', 'n2'], { x: 24, y: 24 });
    expect(items.map((i) => [i.x, i.y, (i as { text: string }).text])).toEqual([[24, 24, 'n1'], [424, 24, 'n2']]);
    expect(items.every((i) => !['n1', 'n2'].includes(i.id))).toBe(true);
    expect(arrows).toHaveLength(1);
    expect([arrows[0].from, arrows[0].to]).toEqual([items[0].id, items[1].id]);
  });

  it('reorder keeps the order within both groups', () => {
    const data = fixture();
    expect(reorderItems(['n3', 'n1'], 'back')(data).map.items.map((i) => i.id)).toEqual(['n1', 'n3', 'n2']);
    expect(reorderItems(['n1', 'n2'], 'front')(data).map.items.map((i) => i.id)).toEqual(['n3', 'n1', 'n2']);
  });

  it('arranging keeps the hidden flag and drops every bend; flipping swaps the ends', () => {
    const data = setHidden([B], true)(fixture());
    const next = arrangePlaces([[B, { x: 1, y: 2 }]])(data);
    expect(next.map.characters[B]).toEqual({ x: 1, y: 2, hidden: true });
    expect(next.map.bends).toEqual({});
    const flipped = flipRelationship('r1')(data).relationships[0];
    expect([flipped.from, flipped.to]).toEqual([B, A]);
  });

  it('paint colours items with a colour field and arrows, nothing else', () => {
    const data = fixture();
    data.map.items.push({ id: 'q', kind: 'quote', x: 0, y: 0, width: 1, height: 1, text: '', author: '', design: 'classic' });
    const next = paintItems(['n1', 'q', 'a1'], '#c2475a')(data);
    expect((next.map.items[0] as { color: string }).color).toBe('#c2475a');
    expect(next.map.items[3]).toBe(data.map.items[3]);
    expect(next.map.arrows[0].color).toBe('#c2475a');
  });

  it('joins two characters with a mutual relationship and anything else with a one-way arrow', () => {
    const data = fixture();
    const rel = join(data, A, B);
    const r = rel.edit(data).relationships.at(-1)!;
    expect(r).toMatchObject({ id: rel.id, from: A, to: B, mutual: true, kind: '', line: '' });
    const arrow = join(data, A, 'n1');
    expect(arrow.edit(data).map.arrows.at(-1)).toMatchObject({ id: arrow.id, from: A, to: 'n1', mutual: false });
  });

  it('centres a new item on the point, rounded', () => {
    const made = newMapItem('note');
    const item = placeNewItem(made.content, { x: 100.4, y: 50 }, made);
    expect([item.x, item.y, item.width, item.height]).toEqual([5, -25, 190, 150]);
    expect(newMapItem('shape', 7).content).toMatchObject({ shape: 'shield' });
    expect([newMapItem('shape', 7).width, newMapItem('shape', 7).height]).toEqual([120, 140]);
  });

  it('tells light colours from dark ones', () => {
    expect([isLightColour('#fdf3a7'), isLightColour('#3b3833'), isLightColour('red'), isLightColour('')]).toEqual([true, false, true, true]);
  });
});
