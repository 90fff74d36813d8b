// The map's fixed vocabulary: the parts characters play, the item kinds
// with what a new one holds, colours, sizes, shapes, palettes and line
// styles. Names are English keys, translated where they are shown.
import { translate } from '../../i18n/i18n';
import type { MapItem, MapItemKind } from './types';

export interface Role {
  id: string;
  name: string;
  color: string;
}

export const ROLES: readonly Role[] = [
  { id: 'protagonist', name: 'Protagonist', color: '#2f7d5b' },
  { id: 'main', name: 'Main character', color: '#2c6aa8' },
  { id: 'secondary', name: 'Secondary', color: '#7b6f5f' },
  { id: 'antagonist', name: 'Antagonist', color: '#9c2442' },
  { id: 'neutral', name: 'Neutral', color: '#5f6774' },
  { id: 'minor', name: 'Minor character', color: '#94836a' },
];

/** The role of that id, or null for none (an unknown role counts as none). */
export const roleOf = (id: string | null | undefined): Role | null => ROLES.find((r) => r.id === id) ?? null;

export const NOTE_DEFAULT_COLOUR = '#fdf3a7';
/** The chip of a note without colour in the side panel's list. */
export const NOTE_CHIP_COLOUR = '#fffdf6';
export const NOTE_COLOURS = ['#fdf3a7', '#ffd9a8', '#f9c6cf', '#d9cdf2', '#bfe0f5', '#c5e6c3', '#fffdf6', '#3b3833'] as const;
/** The empty colour is the board's ink. */
export const INK_COLOURS = ['', '#c2475a', '#c7773b', '#c9981f', '#3f8f6b', '#2f86c1', '#8e6fbf', '#7a7266'] as const;
export const PEN_SIZES = [2, 4, 8] as const;
export const TEXT_SIZES = [14, 18, 24, 34, 48, 68] as const;

const HEX = /^#[0-9a-fA-F]{6}$/;

/** Whether dark text reads on this colour; anything but "#rrggbb" counts as light. */
export function isLightColour(colour: string): boolean {
  if (!HEX.test(colour)) return true;
  const n = (at: number) => parseInt(colour.slice(at, at + 2), 16);
  return 0.299 * n(1) + 0.587 * n(3) + 0.114 * n(5) > 140;
}

export interface MapShape {
  id: string;
  name: string;
  width: number;
  height: number;
  /** A path in a 100 x 100 frame; none for the ones drawn as rectangles or an ellipse. */
  path?: string;
}

export const MAP_SHAPES: readonly MapShape[] = [
  { id: 'rectangle', name: 'Rectangle', width: 180, height: 120 },
  { id: 'rounded', name: 'Rounded rectangle', width: 180, height: 120 },
  { id: 'ellipse', name: 'Ellipse', width: 170, height: 130 },
  { id: 'diamond', name: 'Diamond', width: 160, height: 140, path: 'M50 1L99 50L50 99L1 50Z' },
  { id: 'triangle', name: 'Triangle', width: 160, height: 140, path: 'M50 2L99 98L1 98Z' },
  {
    id: 'heart',
    name: 'Heart',
    width: 130,
    height: 120,
    path: 'M50 97C18 72 2 54 2 30C2 13 15 3 28 3C38 3 46 8 50 17C54 8 62 3 72 3C85 3 98 13 98 30C98 54 82 72 50 97Z',
  },
  {
    id: 'star',
    name: 'Star',
    width: 140,
    height: 134,
    path: 'M50 2L64.5 34.5L99 38.5L73.5 62.5L80.5 97.5L50 80L19.5 97.5L26.5 62.5L1 38.5L35.5 34.5Z',
  },
  { id: 'shield', name: 'Shield', width: 120, height: 140, path: 'M50 2C62 10 79 15 97 16C98 54 84 82 50 98C16 82 2 54 3 16C21 15 38 10 50 2Z' },
];

export const shapeOf = (id: string): MapShape => MAP_SHAPES.find((s) => s.id === id) ?? MAP_SHAPES[0];

export interface MapPalette {
  name: string;
  colors: readonly string[];
}

export const MAP_PALETTES: readonly MapPalette[] = [
  { name: 'Dark fantasy', colors: ['#1b0a2a', '#45126b', '#7a1f8f', '#b877f2', '#e5d1fb'] },
  { name: 'Ancient magic', colors: ['#1e3a22', '#2f6a2b', '#cdb03c', '#85691b', '#3a2c05'] },
  { name: 'Blood and roses', colors: ['#1a0205', '#7d0410', '#b80c36', '#eb97a4', '#fde9e7'] },
  { name: 'Midnight ink', colors: ['#0c0e22', '#1c1a44', '#2a3a8c', '#5b78d6', '#e9eefc'] },
  { name: 'Haunted manor', colors: ['#1b1c1e', '#3a2a4a', '#664b7c', '#a89bb5', '#e6def0'] },
  { name: 'Dragon fire', colors: ['#1b0403', '#73120a', '#c92d12', '#f08a1d', '#fdeedd'] },
  { name: 'Elven forest', colors: ['#0c2312', '#24582f', '#4d9a5c', '#a5dfa6', '#effbef'] },
  { name: 'Forbidden tome', colors: ['#26150c', '#563117', '#8b5a2b', '#cfae3b', '#f1e5cf'] },
  { name: 'Storm and sea', colors: ['#0a131c', '#1c3c5c', '#2f6f9f', '#78b4da', '#d7ecf7'] },
  { name: 'Cursed gold', colors: ['#1a1403', '#4b3b06', '#8a6f15', '#cdb13a', '#fdf8dc'] },
  { name: 'Winter court', colors: ['#16202b', '#4b6477', '#8fb0c2', '#cfe0e8', '#f7fafb'] },
  { name: 'Autumn letters', colors: ['#33130d', '#7a2f1c', '#b7652a', '#dfa257', '#f5e6cd'] },
];

/** Translated here so that the translation check sees every name. */
export function paletteName(palette: MapPalette): string {
  return translate(palette.name);
}

export const LINE_STYLES = [
  { id: 'dashed', name: 'Dashes' },
  { id: 'solid', name: 'Solid' },
  { id: 'dotted', name: 'Dots' },
] as const;

/** The dash pattern of a line on the board. */
export function dashOf(line: string): string | undefined {
  if (line === 'dashed') return '7 5';
  if (line === 'dotted') return '0.1 6';
  return undefined;
}

export interface KindInfo {
  kind: MapItemKind;
  width: number;
  height: number;
  minWidth: number;
  minHeight: number;
  /** The height follows the content: only the side handles resize it. */
  measured: boolean;
}

export const MAP_ITEM_KINDS: Readonly<Record<MapItemKind, KindInfo>> = {
  note: { kind: 'note', width: 190, height: 150, minWidth: 90, minHeight: 60, measured: false },
  text: { kind: 'text', width: 220, height: 40, minWidth: 40, minHeight: 24, measured: true },
  quote: { kind: 'quote', width: 270, height: 130, minWidth: 150, minHeight: 70, measured: true },
  tasks: { kind: 'tasks', width: 230, height: 170, minWidth: 160, minHeight: 90, measured: true },
  palette: { kind: 'palette', width: 270, height: 96, minWidth: 120, minHeight: 70, measured: true },
  shape: { kind: 'shape', width: 180, height: 120, minWidth: 24, minHeight: 24, measured: false },
  image: { kind: 'image', width: 220, height: 220, minWidth: 24, minHeight: 24, measured: false },
  drawing: { kind: 'drawing', width: 6, height: 6, minWidth: 6, minHeight: 6, measured: false },
  document: { kind: 'document', width: 200, height: 96, minWidth: 150, minHeight: 60, measured: true },
};

/** What a new item holds, without its box. */
export type ItemContent = MapItem extends infer T ? (T extends MapItem ? Omit<T, 'id' | 'x' | 'y' | 'width' | 'height'> : never) : never;

/** The content and size of a new item of the kind; the index picks the palette or the shape. */
export function newMapItem(kind: 'note' | 'text' | 'quote' | 'tasks' | 'palette' | 'shape', index = 0): { content: ItemContent; width: number; height: number } {
  const size = MAP_ITEM_KINDS[kind];
  switch (kind) {
    case 'note':
      return { content: { kind, text: '', color: NOTE_DEFAULT_COLOUR }, width: size.width, height: size.height };
    case 'text':
      return { content: { kind, text: '', color: '', size: 24 }, width: size.width, height: size.height };
    case 'quote':
      return { content: { kind, text: '', author: '', design: 'classic' }, width: size.width, height: size.height };
    case 'tasks':
      return { content: { kind, title: translate('To do'), tasks: [{ text: '', done: false }] }, width: size.width, height: size.height };
    case 'palette': {
      const palette = MAP_PALETTES[index] ?? MAP_PALETTES[0];
      return { content: { kind, title: paletteName(palette), colors: [...palette.colors] }, width: size.width, height: size.height };
    }
    case 'shape': {
      const shape = MAP_SHAPES[index] ?? MAP_SHAPES[0];
      return { content: { kind, shape: shape.id, text: '', color: '', filled: false }, width: shape.width, height: shape.height };
    }
  }
}

/** The kinds with a `color` field, which the item bar paints. */
export const PAINTED_KINDS: ReadonlySet<MapItemKind> = new Set(['note', 'text', 'shape', 'drawing']);
