// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MAP_FILTER_DEFAULTS, SceneMemory, type Scene } from '../geometry/scene';
import type { MapData, Relationship } from '../model/types';
import { SLICED_FROM_LINKS, useScene } from './useScene';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const cast = Array.from({ length: 20 }, (_, i) => ({ id: `c${i}` }));
function mapWith(links: number): MapData {
  const characters = Object.fromEntries(cast.map((c, i) => [c.id, { x: i * 260, y: 0 }]));
  const relationships: Relationship[] = Array.from({ length: links }, (_, i) => ({
    id: `r${i}`, from: `c${i % 20}`, to: `c${(i + 1 + (i % 7)) % 20}`, label: '', back: '', mutual: false, kind: '', color: '', line: '', note: '',
  }));
  return { map: { characters, bends: {}, items: [], arrows: [] }, relationships };
}

const seen: (Scene<{ id: string }> | null)[] = [];
const memory = new SceneMemory();
const NO_GESTURE = {};
function Probe({ data, firstShown }: { data: MapData; firstShown: boolean }) {
  seen.push(useScene(data, cast, MAP_FILTER_DEFAULTS, NO_GESTURE, memory, firstShown));
  return null;
}

let host: HTMLElement;
let root: Root;
beforeEach(() => {
  seen.length = 0;
  host = document.createElement('div');
  root = createRoot(host);
});
afterEach(() => act(() => root.unmount()));

describe('the board scene', () => {
  it('of a large map is built in idle slices before the first showing, and that same scene serves the showing', async () => {
    const data = mapWith(SLICED_FROM_LINKS);
    act(() => root.render(<Probe data={data} firstShown={false} />));
    expect(seen.at(-1)).toBeNull();
    await vi.waitFor(() => expect(seen.at(-1)?.links).toHaveLength(SLICED_FROM_LINKS));
    const built = seen.at(-1);
    act(() => root.render(<Probe data={data} firstShown />));
    expect(seen.at(-1)).toBe(built);
    // Once shown, an edit's scene is there in the render that brings it.
    const edited = { ...data, relationships: data.relationships.slice(1) };
    act(() => root.render(<Probe data={edited} firstShown />));
    expect(seen.at(-1)?.links).toHaveLength(SLICED_FROM_LINKS - 1);
  });

  it('of a small map is there in the first render', () => {
    act(() => root.render(<Probe data={mapWith(5)} firstShown={false} />));
    expect(seen[0]?.cast).toHaveLength(20);
  });

  it('built in slices from data that changed meanwhile is not used', async () => {
    const data = mapWith(SLICED_FROM_LINKS + 10);
    act(() => root.render(<Probe data={data} firstShown={false} />));
    const moved = { ...data, map: { ...data.map, characters: { ...data.map.characters, c0: { x: -500, y: -500 } } } };
    act(() => root.render(<Probe data={moved} firstShown={false} />));
    await vi.waitFor(() => expect(seen.at(-1)).not.toBeNull());
    expect(seen.at(-1)!.boxes.get('c0')).toMatchObject({ x: -500, y: -500 });
  });
});
