// The relationship map's data, exactly as get_relationship_map answers and
// save_relationship_map takes it back: the map itself and the relationships
// between characters (which the core keeps in the character sheets).

export interface Place {
  x: number;
  y: number;
  /** Absent means shown. */
  hidden?: boolean;
}

export interface MapTask {
  text: string;
  done: boolean;
}

interface ItemFrame {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

export type NoteItem = ItemFrame & { kind: 'note'; text: string; color: string };
export type TextItem = ItemFrame & { kind: 'text'; text: string; color: string; size: number };
export type QuoteItem = ItemFrame & { kind: 'quote'; text: string; author: string; design: string };
export type TasksItem = ItemFrame & { kind: 'tasks'; title: string; tasks: MapTask[] };
export type PaletteItem = ItemFrame & { kind: 'palette'; title: string; colors: string[] };
export type ShapeItem = ItemFrame & { kind: 'shape'; shape: string; text: string; color: string; filled: boolean };
export type ImageItem = ItemFrame & { kind: 'image'; image: string };
export type DrawingItem = ItemFrame & { kind: 'drawing'; points: number[]; color: string; size: number };
export type DocumentItem = ItemFrame & { kind: 'document'; document: string };

export type MapItem =
  | NoteItem
  | TextItem
  | QuoteItem
  | TasksItem
  | PaletteItem
  | ShapeItem
  | ImageItem
  | DrawingItem
  | DocumentItem;

export type MapItemKind = MapItem['kind'];

/** The core's kind names, in the order its reader numbers them. */
export const MAP_ITEM_KIND_NAMES: readonly MapItemKind[] = [
  'note', 'text', 'quote', 'tasks', 'palette', 'shape', 'image', 'drawing', 'document',
];

export interface MapArrow {
  id: string;
  from: string;
  to: string;
  label: string;
  /** Empty for the board's ink. */
  color: string;
  /** Empty for the default (solid), else "dashed", "solid" or "dotted". */
  line: string;
  mutual: boolean;
}

export interface RelationshipMap {
  /** Keyed by the character's sheet document id. */
  characters: Record<string, Place>;
  /** Keyed by a relationship's or an arrow's id. */
  bends: Record<string, number>;
  /** Drawing order: later items lie above earlier ones. */
  items: MapItem[];
  arrows: MapArrow[];
  /** Absent or empty reads as "kraft". */
  background?: string;
}

export interface Relationship {
  id: string;
  from: string;
  to: string;
  /** What `from` is to `to`. */
  label: string;
  /** What `to` is to `from`; used only when mutual. */
  back: string;
  mutual: boolean;
  /** A relationship kind id, or empty. */
  kind: string;
  /** Empty for the kind's colour. */
  color: string;
  /** Empty for the default (dashed). */
  line: string;
  note: string;
}

export interface MapData {
  map: RelationshipMap;
  relationships: Relationship[];
}

/** Every character card is this size on the board. */
export const CHARACTER_CARD_SIZE = { width: 108, height: 146 } as const;
