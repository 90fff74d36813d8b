// The compile dialog's rules: formats, how remembered settings meet the
// presets, and the offered lists.

export type CompileSettings = Record<string, unknown> & { preset?: string };

export interface CompilePreset {
  id: string;
  label: string;
  description: string;
  settings: CompileSettings;
}

export const COMPILE_FORMATS: { id: string; label: string; paged: boolean }[] = [
  { id: 'pdf', label: 'PDF', paged: true },
  { id: 'docx', label: 'Word (DOCX)', paged: true },
  { id: 'epub', label: 'EPUB', paged: false },
  { id: 'html', label: 'HTML', paged: false },
  { id: 'markdown', label: 'Markdown', paged: false },
  { id: 'txt', label: 'Plain text', paged: false },
];
export const PREVIEW_FORMATS = new Set(['txt', 'markdown', 'html']);
export const COMPILE_FONTS = ['Courier New', 'Times New Roman', 'Georgia', 'Garamond', 'Arial', 'Helvetica'];
export const WRITING_FORMAT_PRESET = 'writing_format';
export const LAST_COMPILE_KEY = 'wm.compile.last';

/** The settings once the presets are known; remembered ones win unless they follow the writing format. */
export function settingsWithPresets(current: CompileSettings | null, presets: CompilePreset[]): CompileSettings | null {
  const base = presets.find((p) => p.id === current?.preset)?.settings ?? presets[0]?.settings ?? null;
  if (!base) return current;
  if (current && current.preset !== WRITING_FORMAT_PRESET) return { ...base, ...current };
  return { ...base };
}

export function lineSpacings(current: number): number[] {
  return [...new Set([current, 1, 1.15, 1.3, 1.5, 2])].sort((a, b) => a - b);
}

export function fontChoices(current: string): string[] {
  return [...new Set([current, ...COMPILE_FONTS].filter(Boolean))];
}

/** A number field's value: the typed number, or the fallback when it is empty or not a number. */
export function numberOr(text: string, fallback: number): number {
  const n = Number(text);
  return text.trim() !== '' && Number.isFinite(n) ? n : fallback;
}
