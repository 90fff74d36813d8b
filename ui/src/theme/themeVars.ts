// The 26 palette properties derived from a wallpaper palette.
import { adjustForContrast, hslToRgb, parseHex, rgbToHsl, toHex, type Rgb } from './color';
import type { WallpaperPalette } from './palette';

export const THEME_VARIABLES = [
  '--bg-window',
  '--bg-panel',
  '--bg-elevated',
  '--bg-sidebar',
  '--bg-sidebar-hover',
  '--bg-sidebar-active',
  '--bg-row-hover',
  '--bg-row-selected',
  '--bg-input',
  '--bg-button',
  '--bg-button-hover',
  '--bg-button-primary',
  '--bg-button-primary-hover',
  '--bg-toolbar',
  '--text-primary',
  '--text-secondary',
  '--text-muted',
  '--text-on-primary',
  '--text-sidebar',
  '--border',
  '--border-light',
  '--border-strong',
  '--separator',
  '--accent',
  '--accent-hover',
  '--focus-ring',
] as const;

export const WALLPAPER_PANEL_VARIABLES = ['--bg-panel', '--bg-sidebar', '--bg-toolbar', '--bg-editor'] as const;

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const LIGHT_PAPER: Rgb = { r: 250, g: 248, b: 244 };
const DARK_PAPER: Rgb = { r: 24, g: 22, b: 20 };

type Row = [name: (typeof THEME_VARIABLES)[number], light: string, dark: string];

export function paletteToCssVars(palette: WallpaperPalette): Record<string, string> {
  const base = rgbToHsl(parseHex(palette.base) ?? parseHex('#ece9e2')!);
  const accent = rgbToHsl(parseHex(palette.accent) ?? parseHex('#6b5b3e')!);
  const hb = base.h;
  const [hx, sx] = accent.s < 0.12 ? [hb, 0.3] : [accent.h, clamp(accent.s, 0.35, 0.7)];
  const sn = clamp(0.45 * base.s, 0.04, 0.2);
  const N = (l: number, s = sn) => toHex(hslToRgb({ h: hb, s, l }));
  const X = (l: number, s = sx) => toHex(hslToRgb({ h: hx, s, l }));
  const light = palette.mode !== 'dark';
  const primary = light
    ? adjustForContrast(hx, sx, 0.42, LIGHT_PAPER, true)
    : adjustForContrast(hx, sx, 0.6, DARK_PAPER, false);
  const lp = rgbToHsl(parseHex(primary)!).l;

  const rows: Row[] = [
    ['--bg-window', N(0.9), N(0.11)],
    ['--bg-panel', N(0.955), N(0.14)],
    ['--bg-elevated', N(0.99), N(0.17)],
    ['--bg-sidebar', N(0.875), N(0.095)],
    ['--bg-sidebar-hover', N(0.83), N(0.165)],
    ['--bg-sidebar-active', X(0.78, 0.6 * sx), X(0.26, 0.5 * sx)],
    ['--bg-row-hover', N(0.9), N(0.17)],
    ['--bg-row-selected', X(0.82, 0.6 * sx), X(0.3, 0.5 * sx)],
    ['--bg-input', N(0.995), N(0.17)],
    ['--bg-button', N(0.885), N(0.2)],
    ['--bg-button-hover', N(0.845), N(0.24)],
    ['--bg-button-primary', primary, primary],
    ['--bg-button-primary-hover', X(lp - 0.07), X(lp + 0.07)],
    ['--bg-toolbar', N(0.86), N(0.125)],
    ['--text-primary', N(0.14, 0.8 * sn), N(0.88, 0.6 * sn)],
    ['--text-secondary', N(0.36, 0.8 * sn), N(0.68, 0.6 * sn)],
    ['--text-muted', N(0.47, 0.8 * sn), N(0.55, 0.6 * sn)],
    ['--text-on-primary', toHex(LIGHT_PAPER), toHex(DARK_PAPER)],
    ['--text-sidebar', N(0.2, 0.8 * sn), N(0.8, 0.6 * sn)],
    ['--border', N(0.76), N(0.25)],
    ['--border-light', N(0.84), N(0.19)],
    ['--border-strong', N(0.63), N(0.33)],
    ['--separator', N(0.81), N(0.19)],
    ['--accent', primary, primary],
    ['--accent-hover', X(lp - 0.07), X(lp + 0.07)],
    ['--focus-ring', X(lp + 0.1), X(lp - 0.08)],
  ];
  const vars: Record<string, string> = {};
  for (const [name, l, d] of rows) vars[name] = light ? l : d;
  return vars;
}
