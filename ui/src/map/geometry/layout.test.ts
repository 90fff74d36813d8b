import { describe, expect, it } from 'vitest';
import { distanceToDrawing, drawingFromStroke, drawingPath } from './drawing';
import { overlaps } from './box';
import { FreeSpots, findFreeSpot, layoutCharacters, layoutCharactersInSlices } from './layout';

const ids = (n: number) => Array.from({ length: n }, (_, i) => `c${String(i).padStart(3, '0')}`);

describe('layoutCharacters', () => {
  it('puts a cast without relationships in a centred grid starting at y = 0', () => {
    const places = layoutCharacters(ids(5), []);
    // ceil(√(5 × 2.2)) = 4 columns of 134, the first row centred on x = 0.
    expect([...places.values()]).toEqual([
      { x: -255, y: 0 }, { x: -121, y: 0 }, { x: 13, y: 0 }, { x: 147, y: 0 }, { x: -255, y: 172 },
    ]);
  });

  it('keeps related cards apart, related ones near, the unrelated below, all rounded', () => {
    const cast = ids(8);
    const pairs: [string, string][] = [
      [cast[0], cast[1]], [cast[1], cast[2]], [cast[2], cast[0]], [cast[3], cast[4]], [cast[1], cast[0]], [cast[5], cast[5]], [cast[0], 'stranger'],
    ];
    const places = layoutCharacters(cast, pairs);
    expect(places.size).toBe(8);
    const all = [...places.entries()];
    for (const [, p] of all) expect(Number.isInteger(p.x) && Number.isInteger(p.y)).toBe(true);
    const connected = all.slice(0, 5).map(([, p]) => p);
    for (let i = 0; i < connected.length; i++)
      for (let j = i + 1; j < connected.length; j++) {
        const [a, b] = [connected[i], connected[j]];
        expect(Math.abs(a.x - b.x) >= 181 || Math.abs(a.y - b.y) >= 207).toBe(true);
      }
    const lowest = Math.max(...connected.map((p) => p.y + 146));
    // c005 (only related to itself), c006, c007 stand in the grid under the others.
    for (const id of [cast[5], cast[6], cast[7]]) expect(places.get(id)!.y).toBeGreaterThanOrEqual(lowest + 52 - 1);
  });

  it('gives the same places in slices as at once', async () => {
    const cast = ids(70);
    const pairs = cast.slice(1).map((id, i) => [cast[Math.floor(i / 3)], id] as [string, string]);
    const sliced = await layoutCharactersInSlices(cast, pairs, { sliceMs: 1 });
    expect(sliced).toEqual(layoutCharacters(cast, pairs));
  });
});

describe('findFreeSpot', () => {
  it('answers the box centred on the point on an empty board', () => {
    expect(findFreeSpot([], { x: 500, y: 300 })).toEqual({ x: 446, y: 227 });
  });

  it('moves off a taken spot and keeps 13 units from every box', () => {
    const taken = [{ x: 446, y: 227, w: 108, h: 146 }];
    const spot = findFreeSpot(taken, { x: 500, y: 300 }, 108, 146);
    const grown = { x: spot.x - 13, y: spot.y - 13, w: 134, h: 172 };
    const apart = grown.x >= 554 || grown.x + grown.w <= 446 || grown.y >= 373 || grown.y + grown.h <= 227;
    expect(apart).toBe(true);
  });

  it('falls back to the centred box when nothing is free', () => {
    expect(findFreeSpot([{ x: -1e6, y: -1e6, w: 2e6, h: 2e6 }], { x: 10.5, y: 0 }, 20, 10)).toEqual({ x: 0.5, y: -5 });
  });

  it('finds on its grid the very spot that testing every box finds, on a crowded board either side of the origin', () => {
    let seed = 3;
    const random = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
    const boxes = Array.from({ length: 300 }, () => ({ x: Math.round(random() * 3000 - 1500), y: Math.round(random() * 2000 - 1000), w: 40 + Math.round(random() * 300), h: 40 + Math.round(random() * 200) }));
    const everyBox = (point: { x: number; y: number }) => {
      for (let a = 0; a < 4000; a++) {
        const r = 22 * Math.sqrt(a);
        const x = Math.round(point.x - 54 + r * Math.cos(2.39996 * a) * 1.3);
        const y = Math.round(point.y - 73 + r * Math.sin(2.39996 * a));
        if (!boxes.some((b) => overlaps({ x: x - 13, y: y - 13, w: 134, h: 172 }, b))) return { x, y };
      }
      return null;
    };
    const spots = new FreeSpots(boxes);
    for (const point of [{ x: 0, y: 0 }, { x: -900, y: 400 }, { x: 1200, y: -700 }, { x: 255.5, y: -256 }]) expect(spots.find(point)).toEqual(everyBox(point));
  });
});

describe('drawings', () => {
  it.each([
    [[{ x: 10, y: 20 }], { x: 10, y: 20, width: 6, height: 6, points: [0, 0] }],
    [[{ x: 0, y: 5 }, { x: 30, y: 5 }], { x: 0, y: 5, width: 30, height: 6, points: [0, 0, 1, 0] }],
    [[{ x: 0, y: 0 }, { x: 3, y: 7 }, { x: 9, y: 21 }], { x: 0, y: 0, width: 9, height: 21, points: [0, 0, 0.3333, 0.3333, 1, 1] }],
  ])('a stroke %j makes %j', (stroke, expected) => {
    const item = drawingFromStroke(stroke, '#c2475a', 4);
    expect(item).toMatchObject({ kind: 'drawing', color: '#c2475a', size: 4, ...expected });
    expect(item.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it.each([
    [[], ''],
    [[0, 0, 1, 1], 'M0 0L10 20'],
    [[0, 0, 0.5, 1, 1, 0], 'M0 0Q5 20 7.5 10L10 0'],
    [[0, 0, 0.5, 1, 1, 0, 1, 1], 'M0 0Q5 20 7.5 10Q10 0 10 10L10 20'],
  ])('the path of %j in a 10 x 20 box is %j', (points, path) => {
    expect(drawingPath(points, 10, 20)).toBe(path);
  });

  it('measures the distance to the nearest segment, a lone point as a segment of length 0', () => {
    const line = { x: 100, y: 100, width: 50, height: 6, points: [0, 0, 1, 0] };
    expect(distanceToDrawing(line, { x: 120, y: 90 })).toBe(10);
    expect(distanceToDrawing(line, { x: 153, y: 104 })).toBe(5);
    expect(distanceToDrawing({ x: 0, y: 0, width: 6, height: 6, points: [0, 0] }, { x: 3, y: 4 })).toBe(5);
  });
});
