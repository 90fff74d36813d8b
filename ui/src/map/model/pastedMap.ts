// Map items that come from the clipboard are read as strictly as the core
// reads a saved map, and bounded as it bounds one: every save sends the
// whole map, so one item the core refuses would make every later save fail.
// An item or arrow that the core would refuse is dropped; the rest is kept.
import type { MapArrow, MapItem, MapItemKind, MapTask } from './types';
import { MAP_ITEM_KIND_NAMES } from './types';

export const MAP_CLIPBOARD_TYPE = 'application/x-wrenmoor-map';

export interface PastedMap {
  /** The project the items were copied from, or null when unknown. */
  project: string | null;
  items: MapItem[];
  arrows: MapArrow[];
}

type Json = unknown;
const isObject = (v: Json): v is Record<string, Json> => typeof v === 'object' && v !== null && !Array.isArray(v);
const has = (o: Record<string, Json>, key: string) => Object.prototype.hasOwnProperty.call(o, key);

const HEX = '[0-9a-fA-F]';
const HYPHENATED = `${HEX}{8}-${HEX}{4}-${HEX}{4}-${HEX}{4}-${HEX}{12}`;
const UUID_FORMS = new RegExp(`^(?:${HYPHENATED}|${HEX}{32}|\\{${HYPHENATED}\\}|urn:uuid:${HYPHENATED})$`);

/** A UUID in any form the core accepts, as its lower-case hyphenated text; else null. */
export function readUuid(value: Json): string | null {
  if (typeof value !== 'string' || !UUID_FORMS.test(value)) return null;
  const digits = value.replace(/^urn:uuid:/, '').replace(/[{}-]/g, '').toLowerCase();
  return `${digits.slice(0, 8)}-${digits.slice(8, 12)}-${digits.slice(12, 16)}-${digits.slice(16, 20)}-${digits.slice(20)}`;
}

const REFUSED = Symbol('refused');
type Read<T> = T | typeof REFUSED;

/** A number as the core keeps it (a 32-bit float), clamped as its sanitizer does. */
function readNumber(value: Json, low: number, high: number, notFinite: number): Read<number> {
  if (typeof value !== 'number') return REFUSED;
  const f = Math.fround(value);
  if (!Number.isFinite(f)) return notFinite;
  return Math.min(high, Math.max(low, f));
}

const COORD = 200000;
const position = (v: Json) => readNumber(v, -COORD, COORD, 0);
const extent = (v: Json) => readNumber(v, 4, 20000, 4);

function optional<T>(o: Record<string, Json>, key: string, fallback: T, read: (v: Json) => Read<T>): Read<T> {
  return has(o, key) ? read(o[key]) : fallback;
}

// Half of a surrogate pair alone is no text the core's JSON reader takes.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const text = (v: Json): Read<string> => (typeof v === 'string' && !LONE_SURROGATE.test(v) ? v : REFUSED);
const flag = (v: Json): Read<boolean> => (typeof v === 'boolean' ? v : REFUSED);

function list<T>(v: Json, read: (e: Json) => Read<T>): Read<T[]> {
  if (!Array.isArray(v)) return REFUSED;
  const out: T[] = [];
  for (const e of v) {
    const r = read(e);
    if (r === REFUSED) return REFUSED;
    out.push(r);
  }
  return out;
}

function task(v: Json): Read<MapTask> {
  if (Array.isArray(v)) {
    if (v.length > 2) return REFUSED;
    const t = v.length > 0 ? text(v[0]) : '';
    const d = v.length > 1 ? flag(v[1]) : false;
    return t === REFUSED || d === REFUSED ? REFUSED : { text: t, done: d };
  }
  if (!isObject(v)) return REFUSED;
  const t = optional(v, 'text', '', text);
  const d = optional(v, 'done', false, flag);
  return t === REFUSED || d === REFUSED ? REFUSED : { text: t, done: d };
}

function kindOf(v: Json): MapItemKind | null {
  if (typeof v === 'string') return (MAP_ITEM_KIND_NAMES as readonly string[]).includes(v) ? (v as MapItemKind) : null;
  if (typeof v === 'number' && Number.isInteger(v) && v >= 0 && v < MAP_ITEM_KIND_NAMES.length) return MAP_ITEM_KIND_NAMES[v];
  return null;
}

type Fields = Record<string, (o: Record<string, Json>) => Read<unknown>>;

const str = (key: string) => (o: Record<string, Json>) => optional(o, key, '', text);
const KIND_FIELDS: Record<MapItemKind, Fields> = {
  note: { text: str('text'), color: str('color') },
  text: { text: str('text'), color: str('color'), size: (o) => optional(o, 'size', 0, (v) => readNumber(v, 0, 400, 0)) },
  quote: { text: str('text'), author: str('author'), design: str('design') },
  tasks: { title: str('title'), tasks: (o) => optional<MapTask[]>(o, 'tasks', [], (v) => list(v, task)) },
  palette: { title: str('title'), colors: (o) => optional<string[]>(o, 'colors', [], (v) => list(v, text)) },
  shape: { shape: str('shape'), text: str('text'), color: str('color'), filled: (o) => optional(o, 'filled', false, flag) },
  image: { image: (o) => readUuid(o.image) ?? REFUSED },
  drawing: {
    points: (o) => optional<number[]>(o, 'points', [], (v) => list(v, (p) => readNumber(p, 0, 1, 0))),
    color: str('color'),
    size: (o) => optional(o, 'size', 0, (v) => readNumber(v, 0, 100, 0)),
  },
  document: { document: (o) => readUuid(o.document) ?? REFUSED },
};

/** One item as the core reads and bounds it, or null when it would refuse it. */
export function readItem(v: Json): MapItem | null {
  if (!isObject(v)) return null;
  const id = readUuid(v.id);
  const kind = kindOf(v.kind);
  if (!id || !kind) return null;
  const frame = { x: position(v.x), y: position(v.y), width: extent(v.width), height: extent(v.height) };
  if (Object.values(frame).some((n) => n === REFUSED)) return null;
  const item: Record<string, unknown> = { id, ...frame, kind };
  for (const [key, read] of Object.entries(KIND_FIELDS[kind])) {
    const value = read(v);
    if (value === REFUSED) return null;
    item[key] = value;
  }
  return item as unknown as MapItem;
}

const ARROW_KEYS = ['id', 'from', 'to', 'label', 'color', 'line', 'mutual'] as const;

/** One arrow as the core reads it, or null when it would refuse it. */
export function readArrow(v: Json): MapArrow | null {
  let o: Record<string, Json>;
  if (Array.isArray(v)) {
    if (v.length < 3 || v.length > 7) return null;
    o = Object.fromEntries(v.map((e, n) => [ARROW_KEYS[n], e]));
  } else if (isObject(v)) o = v;
  else return null;
  const id = readUuid(o.id);
  const from = readUuid(o.from);
  const to = readUuid(o.to);
  const label = optional(o, 'label', '', text);
  const color = optional(o, 'color', '', text);
  const line = optional(o, 'line', '', text);
  const mutual = optional(o, 'mutual', false, flag);
  if (!id || !from || !to || label === REFUSED || color === REFUSED || line === REFUSED || mutual === REFUSED) return null;
  return { id, from, to, label, color, line, mutual };
}

/**
 * The map data of a paste: the items the core would accept, and the arrows
 * between two different items among them. Null when the text is not map data.
 */
export function readPastedMap(raw: string): PastedMap | null {
  let value: Json;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!isObject(value)) return null;
  const items = (Array.isArray(value.items) ? value.items : []).map(readItem).filter((i): i is MapItem => i !== null);
  const ids = new Set(items.map((i) => i.id));
  const arrows = (Array.isArray(value.arrows) ? value.arrows : [])
    .map(readArrow)
    .filter((a): a is MapArrow => a !== null && a.from !== a.to && ids.has(a.from) && ids.has(a.to));
  return { project: typeof value.project === 'string' ? value.project : null, items, arrows };
}
