// Every edit of the map as a pure function: the current data in, the new
// data out, or the very same value when nothing changes (so a no-op makes
// no undo step and no save).
import type { MapArrow, MapData, MapItem, Place, Relationship } from './types';
import type { Point } from '../geometry/box';
import type { ItemContent } from './vocabulary';
import { PAINTED_KINDS } from './vocabulary';

export type Edit = (data: MapData) => MapData;

export type { Point } from '../geometry/box';

/** An item's box as the map stores it. */
export type ItemFrame = Pick<MapItem, 'x' | 'y' | 'width' | 'height'>;

export const newId = (): string => crypto.randomUUID();

const withMap = (data: MapData, map: Partial<MapData['map']>): MapData => ({ ...data, map: { ...data.map, ...map } });

export const moveNodes =
  (ids: readonly string[], dx: number, dy: number): Edit =>
  (data) => {
    if ((!dx && !dy) || !ids.length) return data;
    const set = new Set(ids);
    let characters = data.map.characters;
    for (const id of ids) {
      const place = characters[id];
      if (!place) continue;
      if (characters === data.map.characters) characters = { ...characters };
      characters[id] = { ...place, x: place.x + dx, y: place.y + dy };
    }
    let moved = false;
    const items = data.map.items.map((item) => {
      if (!set.has(item.id)) return item;
      moved = true;
      return { ...item, x: item.x + dx, y: item.y + dy };
    });
    if (!moved && characters === data.map.characters) return data;
    return withMap(data, { characters, items: moved ? items : data.map.items });
  };

/** Places characters and shows them. */
export const setPlaces =
  (places: ReadonlyArray<readonly [string, Point]>): Edit =>
  (data) => {
    if (!places.length) return data;
    const characters = { ...data.map.characters };
    for (const [id, p] of places) characters[id] = { x: p.x, y: p.y };
    return withMap(data, { characters });
  };

/** The places of a new arrangement; every bend goes with the old one. */
export const arrangePlaces =
  (places: ReadonlyArray<readonly [string, Point]>): Edit =>
  (data) => {
    const characters = { ...data.map.characters };
    for (const [id, p] of places) characters[id] = { ...characters[id], x: p.x, y: p.y };
    return withMap(data, { characters, bends: {} });
  };

export const setHidden =
  (ids: readonly string[], hidden: boolean): Edit =>
  (data) => {
    let changed = false;
    const characters = { ...data.map.characters };
    for (const id of ids) {
      const was = characters[id];
      if (was && !!was.hidden === hidden) continue;
      const place: Place = { x: was?.x ?? 0, y: was?.y ?? 0 };
      if (hidden) place.hidden = true;
      characters[id] = place;
      changed = true;
    }
    return changed ? withMap(data, { characters }) : data;
  };

const sameBox = (a: ItemFrame, b: ItemFrame) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

export const setItemBox =
  (id: string, box: ItemFrame): Edit =>
  (data) => {
    const item = data.map.items.find((i) => i.id === id);
    if (!item || sameBox(item, box)) return data;
    return patchItem(id, { x: box.x, y: box.y, width: box.width, height: box.height })(data);
  };

export const setBend =
  (id: string, bend: number | null): Edit =>
  (data) => {
    const had = Object.prototype.hasOwnProperty.call(data.map.bends, id);
    if (bend === null) {
      if (!had) return data;
      const bends = { ...data.map.bends };
      delete bends[id];
      return withMap(data, { bends });
    }
    if (had && data.map.bends[id] === bend) return data;
    return withMap(data, { bends: { ...data.map.bends, [id]: bend } });
  };

export const reorderItems =
  (ids: readonly string[], where: 'front' | 'back'): Edit =>
  (data) => {
    const set = new Set(ids);
    const listed = data.map.items.filter((i) => set.has(i.id));
    if (!listed.length) return data;
    const rest = data.map.items.filter((i) => !set.has(i.id));
    const items = where === 'front' ? [...rest, ...listed] : [...listed, ...rest];
    if (items.every((item, n) => item === data.map.items[n])) return data;
    return withMap(data, { items });
  };

export const setBackground =
  (id: string): Edit =>
  (data) =>
    (data.map.background ?? '') === id ? data : withMap(data, { background: id });

export const newRelationship = (from: string, to: string): Relationship => ({
  id: newId(),
  from,
  to,
  label: '',
  back: '',
  mutual: true,
  kind: '',
  color: '',
  line: '',
  note: '',
});

export const addRelationship =
  (relationship: Relationship): Edit =>
  (data) => ({ ...data, relationships: [...data.relationships, relationship] });

function patchList<T extends { id: string }>(list: T[], id: string, fields: Partial<T>): T[] | null {
  const at = list.findIndex((x) => x.id === id);
  if (at < 0) return null;
  const was = list[at];
  if ((Object.keys(fields) as (keyof T)[]).every((k) => Object.is(was[k], fields[k]))) return null;
  const next = list.slice();
  next[at] = { ...was, ...fields };
  return next;
}

export const patchRelationship =
  (id: string, fields: Partial<Omit<Relationship, 'id'>>): Edit =>
  (data) => {
    const relationships = patchList<Relationship>(data.relationships, id, fields);
    return relationships ? { ...data, relationships } : data;
  };

export const flipRelationship =
  (id: string): Edit =>
  (data) => {
    const r = data.relationships.find((x) => x.id === id);
    return r ? patchRelationship(id, { from: r.to, to: r.from })(data) : data;
  };

export const newArrow = (from: string, to: string): MapArrow => ({ id: newId(), from, to, label: '', color: '', line: '', mutual: false });

export const addArrow =
  (arrow: MapArrow): Edit =>
  (data) =>
    withMap(data, { arrows: [...data.map.arrows, arrow] });

export const patchArrow =
  (id: string, fields: Partial<Omit<MapArrow, 'id'>>): Edit =>
  (data) => {
    const arrows = patchList<MapArrow>(data.map.arrows, id, fields);
    return arrows ? withMap(data, { arrows }) : data;
  };

export const addItems =
  (items: readonly MapItem[]): Edit =>
  (data) =>
    items.length ? withMap(data, { items: [...data.map.items, ...items] }) : data;

export const patchItem =
  (id: string, fields: Partial<Record<string, unknown>>): Edit =>
  (data) => {
    const items = patchList(data.map.items as Array<MapItem & Record<string, unknown>>, id, fields);
    return items ? withMap(data, { items: items as MapItem[] }) : data;
  };

export const settleHeight = (id: string, height: number): Edit => patchItem(id, { height });

export const paintItems =
  (ids: readonly string[], colour: string): Edit =>
  (data) => {
    let next = data;
    for (const id of ids) {
      const item = next.map.items.find((i) => i.id === id);
      if (item && PAINTED_KINDS.has(item.kind)) next = patchItem(id, { color: colour })(next);
      else if (next.map.arrows.some((a) => a.id === id)) next = patchArrow(id, { color: colour })(next);
    }
    return next;
  };

/** Copies of the listed items with new ids, and of the arrows between two of them. */
export function copiesOf(items: readonly MapItem[], arrows: readonly MapArrow[], ids: readonly string[], offset: Point): { items: MapItem[]; arrows: MapArrow[] } {
  const set = new Set(ids);
  const renamed = new Map<string, string>();
  const copies: MapItem[] = [];
  for (const item of items) {
    if (!set.has(item.id)) continue;
    const id = newId();
    renamed.set(item.id, id);
    copies.push({ ...structuredClone(item), id, x: item.x + offset.x, y: item.y + offset.y });
  }
  const arrowCopies = arrows
    .filter((a) => renamed.has(a.from) && renamed.has(a.to))
    .map((a) => ({ ...a, id: newId(), from: renamed.get(a.from)!, to: renamed.get(a.to)! }));
  return { items: copies, arrows: arrowCopies };
}

export const duplicateItems = (data: MapData, ids: readonly string[], offset: Point) => copiesOf(data.map.items, data.map.arrows, ids, offset);

export const addCopies =
  (items: readonly MapItem[], arrows: readonly MapArrow[]): Edit =>
  (data) =>
    items.length || arrows.length ? withMap(data, { items: [...data.map.items, ...items], arrows: [...data.map.arrows, ...arrows] }) : data;

/** Removes items, arrows and relationships; characters are only hidden. */
export const deleteFromMap =
  (ids: readonly string[]): Edit =>
  (data) => {
    const set = new Set(ids);
    const gone = new Set(data.map.items.filter((i) => set.has(i.id)).map((i) => i.id));
    const items = data.map.items.filter((i) => !gone.has(i.id));
    const arrows = data.map.arrows.filter((a) => !set.has(a.id) && !gone.has(a.from) && !gone.has(a.to));
    const relationships = data.relationships.filter((r) => !set.has(r.id));
    const characters = ids.filter((id) => Object.prototype.hasOwnProperty.call(data.map.characters, id));
    let next: MapData = data;
    if (items.length !== data.map.items.length || arrows.length !== data.map.arrows.length) next = withMap(next, { items, arrows });
    if (relationships.length !== data.relationships.length) next = { ...next, relationships };
    return setHidden(characters, true)(next);
  };

/** A new item of the content, centred on the point. */
export function placeNewItem(content: ItemContent, centre: Point, size: { width: number; height: number }): MapItem {
  return {
    ...content,
    id: newId(),
    width: size.width,
    height: size.height,
    x: Math.round(centre.x - size.width / 2),
    y: Math.round(centre.y - size.height / 2),
  } as MapItem;
}

/** Joining two ends: a relationship between two placed characters, else an arrow. */
export function join(data: MapData, from: string, to: string): { edit: Edit; id: string } {
  const characters = data.map.characters;
  if (Object.prototype.hasOwnProperty.call(characters, from) && Object.prototype.hasOwnProperty.call(characters, to)) {
    const r = newRelationship(from, to);
    return { edit: addRelationship(r), id: r.id };
  }
  const a = newArrow(from, to);
  return { edit: addArrow(a), id: a.id };
}
