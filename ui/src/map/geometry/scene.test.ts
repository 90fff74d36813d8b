import { describe, expect, it } from 'vitest';
import type { MapData, Relationship } from '../model/types';
import { bendFromPoint, curveBetween } from './curve';
import { buildScene, highlightSet, MAP_FILTER_DEFAULTS, SceneMemory } from './scene';

const rel = (id: string, from: string, to: string, extra: Partial<Relationship> = {}): Relationship => ({
  id, from, to, label: '', back: '', mutual: true, kind: '', color: '', line: '', note: '', ...extra,
});

function data(places: Record<string, [number, number]>, relationships: Relationship[] = [], extra: Partial<MapData['map']> = {}): MapData {
  const characters = Object.fromEntries(Object.entries(places).map(([id, [x, y]]) => [id, { x, y }]));
  return { map: { characters, bends: {}, items: [], arrows: [], ...extra }, relationships };
}

const people = (...ids: string[]) => ids.map((id) => ({ id }));

describe('curveBetween', () => {
  it('writes the path with one decimal and stops short of the heads', () => {
    const c = curveBetween({ x: 0, y: 0, w: 100, h: 100 }, { x: 300, y: 0, w: 100, h: 100 }, 0)!;
    // Leaves A at x = 105 and enters B at 295; the line keeps 7.2 from each tip.
    expect(c.path).toBe('M112.2 50.0Q200.0 50.0 287.8 50.0');
    expect(c.head).toBe('M295.0 50.0L286.0 54.1L286.0 45.9Z');
  });

  it('draws nothing between overlapping boxes', () => {
    expect(curveBetween({ x: 0, y: 0, w: 108, h: 146 }, { x: 50, y: 20, w: 108, h: 146 }, 0)).toBeNull();
    const scene = buildScene(data({ a: [0, 0], b: [50, 20] }, [rel('r', 'a', 'b', { label: 'Rival' })]), people('a', 'b'), MAP_FILTER_DEFAULTS);
    expect(scene.links[0]).toMatchObject({ curve: null, label: null });
  });
});

describe('bends', () => {
  it('fans three relationships of one pair 40 apart around a tenth of the distance', () => {
    const scene = buildScene(
      data({ a: [0, 0], b: [300, 0] }, [rel('1', 'a', 'b'), rel('2', 'b', 'a'), rel('3', 'a', 'b')]),
      people('a', 'b'),
      MAP_FILTER_DEFAULTS,
    );
    // Drawn bends carry the pair orientation: the one from b to a is negated.
    expect(scene.links.map((l) => l.bend)).toEqual([30 - 40, -30, 30 + 40]);
  });

  it('caps the base at 42 and keeps a lone arrow straight', () => {
    const d = data({ a: [0, 0], b: [1000, 0] }, [rel('1', 'a', 'b')], {
      items: [{ id: 'n', kind: 'note', x: 0, y: 500, width: 190, height: 150, text: '', color: '' }],
      arrows: [{ id: 'w', from: 'a', to: 'n', label: '', color: '', line: '', mutual: false }],
    });
    const scene = buildScene(d, people('a', 'b'), MAP_FILTER_DEFAULTS);
    expect(scene.links.map((l) => [l.id, l.bend, l.line])).toEqual([['1', 42, 'dashed'], ['w', 0, 'solid']]);
  });

  it('turns a dragged middle into a bend, straight below 6 units', () => {
    const a = { x: 0, y: 0, w: 100, h: 100 };
    const b = { x: 300, y: 0, w: 100, h: 100 };
    expect(bendFromPoint({ from: 'a', to: 'b' }, a, b, { x: 200, y: 55 })).toBe(0);
    expect(bendFromPoint({ from: 'a', to: 'b' }, a, b, { x: 200, y: 56 })).toBe(6);
    // The same point seen from a link pointing the other way gives the same pair bend.
    expect(bendFromPoint({ from: 'b', to: 'a' }, b, a, { x: 200, y: 56 })).toBe(6);
  });

  it('curves A→B and B→A with the same stored bend to the same side', () => {
    const scene = buildScene(
      data({ a: [0, 0], b: [400, 0] }, [rel('1', 'a', 'b'), rel('2', 'b', 'a')], { bends: { '1': 30, '2': 30 } }),
      people('a', 'b'),
      MAP_FILTER_DEFAULTS,
    );
    const [one, two] = scene.links.map((l) => l.curve!.at(0.5));
    expect(one.y).toBeCloseTo(two.y);
    expect(Math.abs(one.y - 73)).toBeCloseTo(30);
  });

  it('uses the bend of a gesture on that link', () => {
    const scene = buildScene(data({ a: [0, 0], b: [400, 0] }, [rel('1', 'a', 'b')], { bends: { '1': 30 } }), people('a', 'b'), MAP_FILTER_DEFAULTS, {
      bending: { id: '1', bend: -12 },
    });
    expect(scene.links[0].bend).toBe(-12);
  });
});

describe('buildScene', () => {
  const d = data({ a: [0, 0], b: [400, 0], c: [0, 400], h: [900, 900] }, [
    rel('ab', 'a', 'b', { kind: 'love' }),
    rel('ah', 'a', 'h'),
    rel('ax', 'a', 'x'),
  ]);
  d.map.characters.h.hidden = true;

  it('shows placed, shown characters and the lines between them', () => {
    const scene = buildScene(d, people('a', 'b', 'c', 'h', 'x'), MAP_FILTER_DEFAULTS);
    expect(scene.cast.map((c) => c.id)).toEqual(['a', 'b', 'c']);
    expect(scene.links.map((l) => [l.id, l.color, l.text])).toEqual([['ab', '#cf4379', 'Love']]);
  });

  it('follows the filters', () => {
    const scene = buildScene(d, people('a', 'b', 'c'), { ...MAP_FILTER_DEFAULTS, everybody: false, hiddenKinds: ['love'] });
    expect(scene.cast.map((c) => c.id)).toEqual(['a', 'b']);
    expect(scene.links).toEqual([]);
  });

  it('moves the boxes of a gesture and keeps each label where it was', () => {
    const long = data({ a: [0, 0], b: [600, 0], c: [300, 20] }, [rel('ab', 'a', 'b', { label: 'Old friends' })]);
    const memory = new SceneMemory();
    const before = buildScene(long, people('a', 'b', 'c'), MAP_FILTER_DEFAULTS, {}, memory).links[0];
    // The middle is covered by c, so the label moved off the middle.
    expect(before.label!.x).not.toBeCloseTo(354);
    const during = buildScene(long, people('a', 'b', 'c'), MAP_FILTER_DEFAULTS, { moving: { ids: ['c'], dx: 0, dy: 600 } }, memory).links[0];
    expect(during.label).toEqual(before.label);
    const after = buildScene({ ...long, map: { ...long.map, characters: { ...long.map.characters, c: { x: 300, y: 620 } } } }, people('a', 'b', 'c'), MAP_FILTER_DEFAULTS, {}, memory).links[0];
    expect(after.label!.x).toBeCloseTo(354, 0);
  });

  it('lights a box with its lines and their other ends', () => {
    const scene = buildScene(d, people('a', 'b', 'c'), MAP_FILTER_DEFAULTS);
    expect([...highlightSet(scene, 'a')!].sort()).toEqual(['a', 'ab', 'b']);
    expect([...highlightSet(scene, 'ab')!].sort()).toEqual(['a', 'ab', 'b']);
    expect([...highlightSet(scene, 'c')!]).toEqual(['c']);
    expect(highlightSet(scene, 'some-item')).toBeNull();
  });
});
