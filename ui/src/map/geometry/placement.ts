// Places for characters: the first layout of a new map, a free spot near a
// related card for a character that joins later, and the "Arrange the
// characters" action with its glide.
import { useEffect, useRef } from 'react';
import { CHARACTER_CARD_SIZE, type MapData, type Relationship } from '../model/types';
import { centreOf, extentOf, overlaps, type Box, type Point } from './box';
import { FreeSpots, layoutCharactersInSlices } from './layout';
import type { Scene } from './scene';

const card = (p: Point): Box => ({ x: p.x, y: p.y, w: CHARACTER_CARD_SIZE.width, h: CHARACTER_CARD_SIZE.height });

export const relationshipPairs = (relationships: readonly Relationship[]) =>
  relationships.map((r) => [r.from, r.to] as [string, string]);

export type PlacementPlan =
  | { layout: { ids: string[]; pairs: [string, string][] } }
  | { places: [string, Point][] }
  | null;

/**
 * What to do for the characters without a place: nothing, a layout of the
 * whole cast (a new map before its first showing), or a free spot each.
 */
export function planPlacement(
  data: MapData,
  characters: readonly { id: string }[],
  firstShown: boolean,
  visibleCentre: () => Point,
): PlacementPlan {
  const { characters: placed, items } = data.map;
  const missing = characters.filter((c) => !placed[c.id]);
  if (!missing.length) return null;
  if (!firstShown && missing.length === characters.length)
    return { layout: { ids: missing.map((c) => c.id), pairs: relationshipPairs(data.relationships) } };

  const given = new Map<string, Point>();
  const taken = new FreeSpots();
  for (const c of characters) {
    const p = placed[c.id];
    if (p && !p.hidden) taken.add(card(p));
  }
  for (const i of items) taken.add({ x: i.x, y: i.y, w: i.width, h: i.height });
  for (const c of missing) {
    let reference: Point | null = null;
    for (const r of data.relationships) {
      const other = r.from === c.id ? r.to : r.to === c.id ? r.from : null;
      const at = other === null ? undefined : placed[other] ?? given.get(other);
      if (at) {
        reference = centreOf(card(at));
        break;
      }
    }
    const spot = taken.find(reference ?? visibleCentre());
    given.set(c.id, spot);
    taken.add(card(spot));
  }
  return { places: [...given] };
}

export interface AutoPlacementProps {
  /** Null until loaded. */
  data: MapData | null;
  characters: readonly { id: string }[] | null;
  /** Whether the view has made its first showing. */
  firstShown: boolean;
  /** The centre of the visible part of the board, in board units. */
  visibleCentre: () => Point;
  /** Stores the places without an undo step (`settle` of `setPlaces`). */
  place: (places: [string, Point][]) => void;
}

/** Gives places to characters that have none, whenever the data or the characters change. */
export function useMapAutoPlacement({ data, characters, firstShown, visibleCentre, place }: AutoPlacementProps): void {
  const busy = useRef(false);
  const latest = useRef({ visibleCentre, place });
  latest.current = { visibleCentre, place };
  const alive = useRef(new AbortController());
  useEffect(() => {
    const controller = new AbortController();
    alive.current = controller;
    return () => controller.abort();
  }, []);
  useEffect(() => {
    if (!data || !characters || busy.current) return;
    const plan = planPlacement(data, characters, firstShown, () => latest.current.visibleCentre());
    if (!plan) return;
    if ('places' in plan) {
      latest.current.place(plan.places);
      return;
    }
    busy.current = true;
    const signal = alive.current.signal;
    layoutCharactersInSlices(plan.layout.ids, plan.layout.pairs, { signal })
      .then((places) => {
        if (!signal.aborted) latest.current.place([...places]);
      })
      .catch(() => {
        // Stopped because the view closed.
      })
      .finally(() => {
        busy.current = false;
      });
  }, [data, characters, firstShown]);
}

export function MapAutoPlacement(props: AutoPlacementProps): null {
  useMapAutoPlacement(props);
  return null;
}

export interface ArrangeOptions {
  scene: Scene;
  relationships: readonly Relationship[];
  clearSelection: () => void;
  /** Fits the view to the box, animated. */
  fit: (box: Box) => void;
  /** The gesture state's places while the cards glide; null when done. */
  showPlaces: (places: Record<string, Point> | null) => void;
  /** One undoable `arrangePlaces`. */
  commit: (places: [string, Point][]) => void;
  reducedMotion?: boolean;
  signal?: AbortSignal;
}

export const ARRANGE_GLIDE_MS = 520;

/** "Arrange the characters": a new layout of the cast, left of the items when they would meet. */
export async function arrangeCharacters(o: ArrangeOptions): Promise<void> {
  o.clearSelection();
  const ids = o.scene.cast.map((c) => c.id);
  if (!ids.length) return;
  const layout = await layoutCharactersInSlices(ids, relationshipPairs(o.relationships), { signal: o.signal });
  let target = [...layout];
  const cardsExtent = extentOf(target.map(([, p]) => card(p)));
  const itemsExtent = extentOf(o.scene.items.map((i) => o.scene.boxes.get(i.id)!).filter(Boolean));
  if (cardsExtent && itemsExtent && overlaps(cardsExtent, itemsExtent)) {
    const dx = itemsExtent.x - cardsExtent.x - cardsExtent.w - 80;
    target = target.map(([id, p]) => [id, { x: p.x + dx, y: p.y }]);
  }
  const fitted = extentOf([...target.map(([, p]) => card(p)), ...(itemsExtent ? [itemsExtent] : [])]);
  if (fitted) o.fit(fitted);

  const from = new Map(ids.map((id) => [id, o.scene.boxes.get(id)!]));
  await new Promise<void>((done) => {
    if (o.reducedMotion || typeof requestAnimationFrame === 'undefined') {
      done();
      return;
    }
    const start = performance.now();
    const frame = (now: number) => {
      if (o.signal?.aborted) {
        done();
        return;
      }
      const p = Math.min(1, (now - start) / ARRANGE_GLIDE_MS);
      const e = 1 - (1 - p) ** 3;
      const places: Record<string, Point> = {};
      for (const [id, to] of target) {
        const a = from.get(id)!;
        places[id] = { x: a.x + (to.x - a.x) * e, y: a.y + (to.y - a.y) * e };
      }
      o.showPlaces(places);
      if (p < 1) requestAnimationFrame(frame);
      else done();
    };
    requestAnimationFrame(frame);
  });
  o.showPlaces(null);
  if (!o.signal?.aborted) o.commit(target);
}
