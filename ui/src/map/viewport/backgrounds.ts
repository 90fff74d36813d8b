// The board's backgrounds: ground and ink per theme, the pattern, how much of
// its own colour a line keeps over each, and the grid step on screen.
import { parseHex, toHex } from '../../theme/color';

export interface MapBackground {
  id: string;
  name: string;
  light: { ground: string; ink: string };
  dark: { ground: string; ink: string };
}

const PAPER = { light: { ground: '#f7f4ed', ink: '#4b463e' }, dark: { ground: '#211f1c', ink: '#c9c2b5' } };
const NIGHT = { ground: '#1b2033', ink: '#cdd3e4' };

export const MAP_BACKGROUNDS: readonly MapBackground[] = [
  { id: 'kraft', name: 'Kraft paper', light: { ground: '#dccfb8', ink: '#4a3f31' }, dark: { ground: '#3a3126', ink: '#cbbba2' } },
  { id: 'paper', name: 'White paper', ...PAPER },
  { id: 'dots', name: 'Dots', ...PAPER },
  { id: 'grid', name: 'Graph paper', ...PAPER },
  { id: 'cork', name: 'Cork', light: { ground: '#c39a66', ink: '#3a2612' }, dark: { ground: '#5a4329', ink: '#dcc7a8' } },
  { id: 'night', name: 'Night', light: NIGHT, dark: NIGHT },
];

/** The background of an id; an empty or unknown one is kraft paper. */
export function backgroundOf(id: string | null | undefined): MapBackground {
  return MAP_BACKGROUNDS.find((b) => b.id === id) ?? MAP_BACKGROUNDS[0];
}

export const groundAndInk = (id: string | null | undefined, dark: boolean) => backgroundOf(id)[dark ? 'dark' : 'light'];

/** How much of a line's own colour stays when it is mixed with the ink. */
export function linePurity(id: string | null | undefined, dark: boolean): number {
  const bg = backgroundOf(id).id;
  if (dark) return bg === 'cork' ? 0.45 : 0.68;
  return bg === 'cork' ? 0.48 : bg === 'night' ? 0.62 : 1;
}

/** A line's colour over a background: its own mixed with the ink; the ink itself when it has none. */
export function lineColour(colour: string, id: string | null | undefined, dark: boolean): string {
  const ink = groundAndInk(id, dark).ink;
  const own = parseHex(colour);
  const base = parseHex(ink);
  if (!own || !base) return ink;
  const k = linePurity(id, dark);
  const mix = (a: number, b: number) => Math.round(a * k + b * (1 - k));
  return toHex({ r: mix(own.r, base.r), g: mix(own.g, base.g), b: mix(own.b, base.b) });
}

/** The noise textures' tile sizes in px, as viewport.css draws them. */
const TEXTURE_TILE: Record<string, number> = { kraft: 220, cork: 180 };

/** The screen distance after which the ground's pattern repeats itself; 0 for a plain ground. */
export function patternRepeat(id: string | null | undefined, zoom: number): number {
  const bg = backgroundOf(id).id;
  if (bg === 'paper') return 0;
  return TEXTURE_TILE[bg] ?? gridStep(zoom);
}

/** The grid step on screen: 24 board units, doubled until it is at least 15 px. */
export function gridStep(zoom: number): number {
  let step = 24 * zoom;
  if (!(step > 0)) return 24;
  while (step < 15) step *= 2;
  return step;
}

export function isDarkTheme(): boolean {
  return typeof document !== 'undefined' && document.documentElement.dataset.theme === 'dark';
}
