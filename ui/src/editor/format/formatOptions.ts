// What the format bar and the paragraph dialog offer.

export const FORMAT_BAR_FONTS = [
  'Arial',
  'Calibri',
  'Cambria',
  'Comic Sans MS',
  'Consolas',
  'Courier New',
  'Georgia',
  'Helvetica',
  'Palatino Linotype',
  'Segoe UI',
  'Tahoma',
  'Times New Roman',
  'Trebuchet MS',
  'Verdana',
];

export const FONT_SIZES = [8, 9, 10, 11, 12, 14, 16, 18, 24, 36, 48];
export const FONT_SIZE_MIN = 1;
export const FONT_SIZE_MAX = 400;

export const TEXT_COLORS = [
  '#000000',
  '#262626',
  '#595959',
  '#8c8c8c',
  '#bfbfbf',
  '#1f4e79',
  '#c00000',
  '#9c5700',
  '#7030a0',
  '#2e7d32',
  '#e36c09',
  '#ffc000',
  '#ffffff',
  '#ffd6e0',
  '#c5e0b4',
];

export const HIGHLIGHT_COLORS = ['#ffff00', '#ffeb6b', '#9b59b6', '#3498db', '#e74c3c', '#2ecc71', '#ff99cc', '#c5e0b4', '#ffffff'];

/** The paragraph styles of the style list, in order (value, English label). */
export const PARAGRAPH_STYLES: ReadonlyArray<[value: string, label: string]> = [
  ['', 'No Style'],
  ['attribution', 'Attribution'],
  ['caption', 'Caption'],
  ['centered', 'Centered Text'],
  ['code_block', 'Code Block'],
  ['heading_1', 'Heading 1'],
  ['heading_2', 'Heading 2'],
  ['heading_3', 'Heading 3'],
  ['title', 'Title'],
  ['subtitle', 'Subtitle'],
  ['verse', 'Verse'],
  ['paragraph', 'Normal Paragraph'],
];

export const CHARACTER_STYLES: ReadonlyArray<[value: string, label: string]> = [
  ['emphasis', 'Emphasis'],
  ['strong', 'Strong Emphasis'],
  ['code', 'Code Span'],
  ['underline', 'Underline'],
  ['strikethrough', 'Strikethrough'],
  ['highlight', 'Highlight'],
];

export const LINE_SPACINGS: ReadonlyArray<[label: string, value: number]> = [
  ['Single (1.0)', 1],
  ['1.15', 1.15],
  ['1.5', 1.5],
  ['Double (2.0)', 2],
];

/** A size typed into the size field, or null when it is not a whole number of points in range. */
export function fontSizeOf(text: string): number | null {
  const n = Number.parseFloat(text);
  if (!Number.isFinite(n)) return null;
  const pt = Math.trunc(n);
  return pt >= FONT_SIZE_MIN && pt <= FONT_SIZE_MAX ? pt : null;
}
