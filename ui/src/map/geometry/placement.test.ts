import { describe, expect, it } from 'vitest';
import type { MapData, Relationship } from '../model/types';
import { arrangeCharacters, planPlacement } from './placement';
import { buildScene, MAP_FILTER_DEFAULTS } from './scene';

const rel = (from: string, to: string): Relationship => ({
  id: `${from}-${to}`, from, to, label: '', back: '', mutual: true, kind: '', color: '', line: '', note: '',
});
const people = (...ids: string[]) => ids.map((id) => ({ id }));
const mapData = (characters: MapData['map']['characters'], relationships: Relationship[] = [], items: MapData['map']['items'] = []): MapData => ({
  map: { characters, bends: {}, items, arrows: [] },
  relationships,
});

describe('planPlacement', () => {
  const centre = () => ({ x: 1000, y: 1000 });

  it('lays out a whole new cast before the first showing, and spots each one after it', () => {
    const d = mapData({}, [rel('a', 'b')]);
    expect(planPlacement(d, people('a', 'b'), false, centre)).toEqual({ layout: { ids: ['a', 'b'], pairs: [['a', 'b']] } });
    expect(planPlacement(d, people('a', 'b'), true, centre)).toHaveProperty('places');
    expect(planPlacement(mapData({ a: { x: 0, y: 0 } }), people('a'), false, centre)).toBeNull();
  });

  it('puts a newcomer near a related card (even a hidden one), else near the visible centre', () => {
    const d = mapData({ a: { x: 0, y: 0, hidden: true }, z: { x: 5000, y: 0 } }, [rel('b', 'a')]);
    const plan = planPlacement(d, people('a', 'z', 'b', 'c'), true, centre);
    const places = new Map('places' in plan! ? plan.places : []);
    // The hidden card does not block its spot; c has no relation and goes to the centre.
    expect(places.get('b')).toEqual({ x: 0, y: 0 });
    expect(places.get('c')).toEqual({ x: 946, y: 927 });
  });

  it('keeps newcomers off each other and off the items', () => {
    const note = { id: 'n', kind: 'note' as const, x: 946, y: 927, width: 190, height: 150, text: '', color: '' };
    const plan = planPlacement(mapData({}, [], [note]), people('a', 'b'), true, centre);
    const [[, a], [, b]] = 'places' in plan! ? plan.places : [];
    expect(a).not.toEqual(b);
    expect(a).not.toEqual({ x: 946, y: 927 });
  });
});

describe('arrangeCharacters', () => {
  it('puts the new layout 80 units left of the items it would meet, and stores it once', async () => {
    const note = { id: 'n', kind: 'note' as const, x: -100, y: -100, width: 600, height: 400, text: '', color: '' };
    const d = mapData({ a: { x: 0, y: 0 }, b: { x: 10, y: 900 } }, [rel('a', 'b')], [note]);
    const scene = buildScene(d, people('a', 'b'), MAP_FILTER_DEFAULTS);
    const calls: string[] = [];
    let stored: [string, { x: number; y: number }][] = [];
    await arrangeCharacters({
      scene,
      relationships: d.relationships,
      clearSelection: () => calls.push('clear'),
      fit: () => calls.push('fit'),
      showPlaces: (p) => calls.push(p ? 'glide' : 'end'),
      commit: (places) => {
        calls.push('commit');
        stored = places;
      },
      reducedMotion: true,
    });
    expect(calls).toEqual(['clear', 'fit', 'end', 'commit']);
    const right = Math.max(...stored.map(([, p]) => p.x + 108));
    expect(right).toBe(-100 - 80);
  });
});
