// Editor typography from the writing-format profiles.
import type { FormatPrefs, FormatProfile, FormatProfileInfo, PreferencesDto } from '../api/types';

export const EDITOR_FONTS = [
  'Georgia',
  'Times New Roman',
  'Palatino Linotype',
  'Book Antiqua',
  'Cambria',
  'Garamond',
  'Courier New',
  'Consolas',
  'Segoe UI',
  'Calibri',
  'Arial',
  'Verdana',
];

export const FORMAT_RANGES = {
  font_size_pt: [6, 48, 0.5],
  line_height: [0.8, 3, 0.05],
  first_line_indent_cm: [0, 5, 0.05],
  space_pt: [0, 72, 1],
  margin_cm: [0.7, 7.5, 0.05],
  chapter_title_size_pt: [0, 72, 1],
} as const;

export const LINE_HEIGHT_SCALE = 1.15;

export const FONT_FALLBACKS: Record<string, string[]> = {
  'palatino linotype': ['Book Antiqua', 'Palatino', 'URW Palladio L', 'P052'],
  'book antiqua': ['Palatino Linotype', 'Palatino', 'URW Palladio L'],
  garamond: ['EB Garamond', 'Adobe Garamond Pro', 'Garamond Premier Pro', 'Cormorant Garamond', 'Times New Roman'],
  georgia: ['Gelasio', 'Times New Roman'],
  'times new roman': ['Times', 'Liberation Serif', 'Tinos'],
  cambria: ['Caladea', 'Georgia'],
};

export function cleanFontName(name: string): string {
  return name.replace(/["'`;{}<>\\]/g, '').trim();
}

function genericFamily(lower: string): string {
  if (/courier|consolas|mono/.test(lower)) return 'monospace';
  if (/arial|helvetica|verdana|segoe|calibri|sans/.test(lower)) return 'sans-serif';
  return 'serif';
}

export function fontStack(name: string): string {
  const clean = cleanFontName(name);
  const lower = clean.toLowerCase();
  if (!clean) return genericFamily(lower);
  const names = [clean, ...(FONT_FALLBACKS[lower] ?? [])];
  return [...names.map((n) => `"${n}"`), genericFamily(lower)].join(', ');
}

export function activeFormatProfile(
  format: FormatPrefs | undefined,
  builtIns: FormatProfileInfo[],
  id: string | undefined = format?.active_profile,
): FormatProfile | null {
  if (id !== undefined && format?.custom && Object.prototype.hasOwnProperty.call(format.custom, id)) {
    return format.custom[id];
  }
  const builtIn = builtIns.find((row) => row.id === id);
  if (builtIn) return builtIn.profile;
  return builtIns[0]?.profile ?? null;
}

function normalise(value: unknown): unknown {
  if (typeof value === 'number') return Math.round(value * 1000) / 1000;
  if (Array.isArray(value)) return value.map(normalise);
  if (value && typeof value === 'object') {
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(value).sort()) out[key] = normalise((value as Record<string, unknown>)[key]);
    return out;
  }
  return value;
}

export function profilesEqual(a: unknown, b: unknown): boolean {
  return JSON.stringify(normalise(a)) === JSON.stringify(normalise(b));
}

export function withCustomProfile(
  format: FormatPrefs,
  builtIns: FormatProfileInfo[],
  id: string,
  profile: FormatProfile | null,
): FormatPrefs {
  const custom = { ...format.custom };
  const builtIn = builtIns.find((row) => row.id === id);
  if (!profile || (builtIn && profilesEqual(builtIn.profile, profile))) delete custom[id];
  else custom[id] = profile;
  return { ...format, custom };
}

export function profileToCssVars(profile: FormatProfile): Record<string, string> {
  const indent = `${profile.first_line_indent_cm}cm`;
  return {
    '--editor-font': fontStack(profile.font_family),
    '--editor-font-size': `${profile.font_size_pt}pt`,
    '--editor-line-height': String(Math.round(profile.line_height * LINE_HEIGHT_SCALE * 1000) / 1000),
    '--editor-align': profile.alignment,
    '--editor-indent': indent,
    '--editor-indent-after-heading': profile.no_indent_after_heading ? '0' : indent,
    '--editor-para-before': `${profile.space_before_pt}pt`,
    '--editor-para-after': `${profile.space_after_pt}pt`,
  };
}

export function applyWritingFormat(prefs: PreferencesDto | null, builtIns: FormatProfileInfo[]): void {
  const root = document.documentElement;
  const profile = activeFormatProfile(prefs?.format, builtIns);
  if (profile) {
    for (const [name, value] of Object.entries(profileToCssVars(profile))) root.style.setProperty(name, value);
  }
  const width = prefs?.editor?.text_width_px;
  if (typeof width === 'number') root.style.setProperty('--editor-text-width', `${width}px`);
}

const SAMPLE = 'mmmmmmmmmmlli1WWQ@#ñ';
const availability = new Map<string, boolean>();
let measureContext: CanvasRenderingContext2D | null | undefined;

function measurer(): CanvasRenderingContext2D | null {
  if (measureContext === undefined) {
    try {
      measureContext = typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d');
    } catch {
      measureContext = null;
    }
  }
  return measureContext;
}

export function isFontAvailable(name: string): boolean {
  const clean = cleanFontName(name);
  if (!clean) return false;
  const known = availability.get(clean);
  if (known !== undefined) return known;
  const context = measurer();
  let present = true;
  if (context) {
    present = ['monospace', 'serif', 'sans-serif'].some((generic) => {
      context.font = `72px ${generic}`;
      const plain = context.measureText(SAMPLE).width;
      context.font = `72px "${clean}", ${generic}`;
      return context.measureText(SAMPLE).width !== plain;
    });
  }
  availability.set(clean, present);
  return present;
}

export function availableFont(name: string): string | null {
  const clean = cleanFontName(name);
  if (isFontAvailable(clean)) return clean;
  return (FONT_FALLBACKS[clean.toLowerCase()] ?? []).find(isFontAvailable) ?? null;
}

export function resolveSmartQuotes(prefs: PreferencesDto | null): string {
  const quotes = prefs?.editor?.smart_quotes ?? 'auto';
  if (quotes === 'auto') return prefs?.general?.language === 'es' ? 'angular' : 'curly';
  return quotes;
}
