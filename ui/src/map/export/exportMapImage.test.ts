import { describe, expect, it } from 'vitest';
import { buildScene, MAP_FILTER_DEFAULTS } from '../geometry/scene';
import { pictureExtent, pictureSize } from './exportMapImage';

describe('picture size', () => {
  it.each([
    [30_000, 3_000, 0.4],
    [500, 400, 2],
    [8_000, 8_000, Math.sqrt(48_000_000 / 64_000_000)],
  ])('an extent of %s x %s is drawn at scale %s', (w, h, scale) => {
    expect(pictureSize({ x: -10, y: 5, w, h }).scale).toBeCloseTo(scale);
  });

  it('rounds the extent up', () => {
    expect(pictureSize({ x: 0, y: 0, w: 100.2, h: 50 })).toMatchObject({ w: 101, h: 50 });
  });

  it('takes every box and label centre, grown by 60, and nothing for an empty scene', () => {
    const data = {
      map: { characters: { a: { x: 0, y: 0 }, b: { x: 400, y: 0 } }, bends: {}, items: [], arrows: [] },
      relationships: [{ id: 'r', from: 'a', to: 'b', label: 'x', back: '', mutual: true, kind: '', color: '', line: '', note: '' }],
    };
    const scene = buildScene(data, [{ id: 'a' }, { id: 'b' }], MAP_FILTER_DEFAULTS, { bending: { id: 'r', bend: 400 } });
    const extent = pictureExtent(scene)!;
    expect(extent.x).toBe(-60);
    expect(extent.w).toBe(508 + 120);
    // The label sits on the line bent far below the cards.
    expect(extent.y + extent.h).toBeCloseTo(scene.links[0].label!.y + 60);
    expect(pictureExtent(buildScene({ ...data, map: { ...data.map, characters: {} } }, [], MAP_FILTER_DEFAULTS))).toBeNull();
  });
});
