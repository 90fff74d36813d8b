// The scene the board draws: which cards, items and lines show, where their
// boxes stand (with a gesture in progress applied), each line's curve and
// the centre of its label. Derived data, recomputed when an input changes.
import { kindIdOf, lineText, relationshipColour } from '../kinds';
import { CHARACTER_CARD_SIZE, type MapData, type MapItem } from '../model/types';
import { centreOf, grow, sameBox, type Box, type Point } from './box';
import { curveBetween, pairSign, type Curve } from './curve';
import { LABEL_FRACTIONS, labelBox, labelFit, ObstacleGrid } from './labels';

/** What the view shows (kept per project by the board). */
export interface MapFilters {
  /** Relationship kinds whose lines are hidden. */
  hiddenKinds: string[];
  /** Names of the relationships on their lines. */
  labels: boolean;
  /** Characters without relationships too. */
  everybody: boolean;
  /** Notes, pictures and drawings. */
  board: boolean;
}

export const MAP_FILTER_DEFAULTS: MapFilters = { hiddenKinds: [], labels: true, everybody: true, board: true };

/** What a gesture in progress changes in the scene while it lasts. */
export interface GestureState {
  moving?: { ids: readonly string[]; dx: number; dy: number } | null;
  /** Cards moved to these corners (the arrange animation). */
  places?: Readonly<Record<string, Point>> | null;
  sizing?: { id: string; box: Box } | null;
  bending?: { id: string; bend: number } | null;
}

export interface SceneLink {
  id: string;
  from: string;
  to: string;
  mutual: boolean;
  /** "dashed", "solid" or "dotted". */
  line: string;
  /** Its own colour, else its kind's; empty for an arrow in the board's ink. */
  color: string;
  text: string;
  /** The text as the label shows it (cut when too long) and the label's width. */
  labelText: string;
  labelWidth: number;
  arrow: boolean;
  /** Relationship kind as counted ("other" for empty or unknown); empty for arrows. */
  kind: string;
  /** The bend as drawn (after the pair orientation). */
  bend: number;
  /** None when the two boxes overlap too much for a line. */
  curve: Curve | null;
  /** The label's centre, none without a curve. */
  label: Point | null;
}

export interface Scene<C extends { id: string } = { id: string }> {
  cast: C[];
  items: MapItem[];
  boxes: Map<string, Box>;
  links: SceneLink[];
}

/**
 * What a scene keeps between builds: the label fraction chosen per link
 * and the curves already computed, so a drag recomputes only what moved.
 */
export class SceneMemory {
  readonly fractions = new Map<string, number>();
  readonly curves = new Map<string, { a: Box; b: Box; bend: number; curve: Curve | null }>();
}


/** Sorted pair key: the links between the same two ids in either direction. */
const pairKey = (a: string, b: string) => (a < b ? `${a}\u0000${b}` : `${b}\u0000${a}`);

function curveOf(memory: SceneMemory | undefined, id: string, a: Box, b: Box, bend: number): Curve | null {
  const known = memory?.curves.get(id);
  if (known && known.bend === bend && sameBox(known.a, a) && sameBox(known.b, b)) return known.curve;
  const curve = curveBetween(a, b, bend);
  memory?.curves.set(id, { a, b, bend, curve });
  return curve;
}

export function buildScene<C extends { id: string }>(
  data: MapData,
  characters: readonly C[],
  filters: MapFilters,
  gesture: GestureState = {},
  memory?: SceneMemory,
): Scene<C> {
  const steps = sceneSteps(data, characters, filters, gesture, memory);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/** How many links a step of `sceneSteps` places. */
const LINKS_A_STEP = 100;

/** `buildScene` in steps (the links a batch at a time), for a build that may run over several idle moments; it returns the scene. */
export function* sceneSteps<C extends { id: string }>(
  data: MapData,
  characters: readonly C[],
  filters: MapFilters,
  gesture: GestureState = {},
  memory?: SceneMemory,
): Generator<void, Scene<C>, void> {
  const { map, relationships } = data;
  const related = new Set<string>();
  for (const r of relationships) {
    related.add(r.from);
    related.add(r.to);
  }
  const cast = characters.filter((c) => {
    const place = map.characters[c.id];
    return place && !place.hidden && (filters.everybody || related.has(c.id));
  });
  const items = filters.board ? map.items : [];

  const moved = gesture.moving ? new Set(gesture.moving.ids) : null;
  const shift = (id: string, b: Box): Box =>
    moved?.has(id) ? { x: b.x + gesture.moving!.dx, y: b.y + gesture.moving!.dy, w: b.w, h: b.h } : b;
  const boxes = new Map<string, Box>();
  for (const c of cast) {
    const at = gesture.places?.[c.id] ?? map.characters[c.id];
    boxes.set(c.id, shift(c.id, { x: at.x, y: at.y, w: CHARACTER_CARD_SIZE.width, h: CHARACTER_CARD_SIZE.height }));
  }
  for (const item of items) {
    const box = gesture.sizing?.id === item.id ? gesture.sizing.box : { x: item.x, y: item.y, w: item.width, h: item.height };
    boxes.set(item.id, shift(item.id, box));
  }

  const hidden = new Set(filters.hiddenKinds);
  type Raw = Omit<SceneLink, 'bend' | 'curve' | 'label' | 'labelText' | 'labelWidth'>;
  const raw: Raw[] = [];
  for (const r of relationships) {
    if (!boxes.has(r.from) || !boxes.has(r.to)) continue;
    const kind = kindIdOf(r.kind);
    if (hidden.has(kind)) continue;
    raw.push({
      id: r.id, from: r.from, to: r.to, mutual: r.mutual, line: r.line || 'dashed',
      color: relationshipColour(r), text: lineText(r), arrow: false, kind,
    });
  }
  for (const a of map.arrows) {
    if (!boxes.has(a.from) || !boxes.has(a.to)) continue;
    raw.push({
      id: a.id, from: a.from, to: a.to, mutual: a.mutual, line: a.line || 'solid',
      color: a.color, text: a.label, arrow: true, kind: '',
    });
  }

  // Links between the same two ids fan out 40 units apart.
  const pairs = new Map<string, number>();
  for (const l of raw) pairs.set(pairKey(l.from, l.to), (pairs.get(pairKey(l.from, l.to)) ?? 0) + 1);
  const seen = new Map<string, number>();

  const still = !gesture.moving && !gesture.places && !gesture.sizing && !gesture.bending;
  const obstacles = new ObstacleGrid();
  const itemKinds = new Map(items.map((i) => [i.id, i.kind]));
  for (const [id, box] of boxes) {
    const kind = itemKinds.get(id);
    if (kind !== 'shape' && kind !== 'image') obstacles.add(box);
  }

  yield;
  const links: SceneLink[] = [];
  for (const l of raw) {
    if (links.length % LINKS_A_STEP === LINKS_A_STEP - 1) yield;
    const key = pairKey(l.from, l.to);
    const k = seen.get(key) ?? 0;
    seen.set(key, k + 1);
    const a = boxes.get(l.from)!;
    const b = boxes.get(l.to)!;
    let bend: number;
    if (gesture.bending?.id === l.id) bend = gesture.bending.bend;
    else if (Object.prototype.hasOwnProperty.call(map.bends, l.id)) bend = map.bends[l.id];
    else {
      const ca = centreOf(a);
      const cb = centreOf(b);
      const base = l.arrow ? 0 : Math.min(42, 0.1 * Math.hypot(cb.x - ca.x, cb.y - ca.y));
      bend = base + (k - ((pairs.get(key) ?? 1) - 1) / 2) * 40;
    }
    bend *= pairSign(l.from, l.to);
    const curve = curveOf(memory, l.id, a, b, bend);
    const fit = labelFit(l.text);
    let label: Point | null = null;
    if (curve) {
      const place = (f: number) => curve.at(curve.u + (curve.h - curve.u) * f);
      const remembered = memory?.fractions.get(l.id);
      let fraction: number;
      if (!still && remembered !== undefined) fraction = remembered;
      else {
        fraction = LABEL_FRACTIONS[0];
        let best = Infinity;
        for (const f of LABEL_FRACTIONS) {
          const cost = obstacles.cost(grow(labelBox(place(f), fit.width), 2));
          if (cost < best) {
            best = cost;
            fraction = f;
            if (cost === 0) break;
          }
        }
        memory?.fractions.set(l.id, fraction);
      }
      label = place(fraction);
      obstacles.add(labelBox(label, fit.width));
    }
    links.push({ ...l, bend, curve, label, labelText: fit.text, labelWidth: fit.width });
  }

  return { cast, items, boxes, links };
}

/**
 * The ids to keep lit while the pointer rests on a card, item or line:
 * a line with its two ends; a box with its lines and their other ends.
 * None when that is the hovered id alone and it is not a cast member.
 */
export function highlightSet(scene: Scene, hovered: string | null): Set<string> | null {
  if (!hovered) return null;
  const lit = new Set([hovered]);
  const line = scene.links.find((l) => l.id === hovered);
  if (line) {
    lit.add(line.from);
    lit.add(line.to);
  } else {
    for (const l of scene.links) {
      if (l.from !== hovered && l.to !== hovered) continue;
      lit.add(l.id);
      lit.add(l.from === hovered ? l.to : l.from);
    }
  }
  return lit.size > 1 || scene.cast.some((c) => c.id === hovered) ? lit : null;
}
