// Values from stored or pasted text that end up in style attributes or
// links. Only well-formed ones are taken; anything else counts as absent, so
// a document can never carry CSS or a script address into the page.

const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

/** A colour written as "#" and three or six hexadecimal digits. */
export function safeHex(value: unknown): string | null {
  return typeof value === 'string' && HEX.test(value) ? value : null;
}

/** A pasted CSS colour as hex: hex itself, or an opaque rgb()/rgba(). */
export function cssColorToHex(value: string | null | undefined): string | null {
  if (!value) return null;
  const text = value.trim();
  if (HEX.test(text)) return text.toLowerCase();
  const m = /^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*(1|1\.0+|0?\.\d+|0)\s*)?\)$/i.exec(text);
  if (!m) return null;
  if (m[4] !== undefined && Number(m[4]) !== 1) return null;
  const parts = [m[1], m[2], m[3]].map(Number);
  if (parts.some((n) => n > 255)) return null;
  return '#' + parts.map((n) => n.toString(16).padStart(2, '0')).join('');
}

const FONT_NAME_MAX = 80;
const UNSAFE_IN_FONT_NAME = /["';{}<>\p{Cc}]/u;

/**
 * A font name as the preferences accept one: one line without quotes,
 * semicolons, braces or angle brackets, at most 80 characters.
 */
export function safeFontName(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  if (!trimmed || UNSAFE_IN_FONT_NAME.test(value) || [...trimmed].length > FONT_NAME_MAX) return null;
  return value;
}

/** The first family of a CSS font-family list, unquoted, when it is safe. */
export function firstFontFamily(css: string | null | undefined): string | null {
  if (!css) return null;
  const first = css.split(',')[0].trim().replace(/^(["'])(.*)\1$/, '$2').trim();
  return safeFontName(first);
}

export const FONT_SIZE_MIN_PT = 1;
export const FONT_SIZE_MAX_PT = 400;

/** A finite font size in points within 1 to 400. */
export function safePt(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= FONT_SIZE_MIN_PT && value <= FONT_SIZE_MAX_PT
    ? value
    : null;
}

/** A CSS length in points: points as they are, pixels × 0.75 to one decimal. */
export function cssLengthToPt(value: string | null | undefined): number | null {
  if (!value) return null;
  const m = /^(-?\d+(?:\.\d+)?)(pt|px)$/.exec(value.trim());
  if (!m) return null;
  const n = Number(m[1]);
  return m[2] === 'pt' ? n : Math.round(n * 0.75 * 10) / 10;
}

const LINK_PROTOCOLS = new Set(['http:', 'https:', 'mailto:']);

/** A link address the page may show: http(s), mailto, or the bare "#". */
export function safeHref(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  if (value === '#') return value;
  try {
    return LINK_PROTOCOLS.has(new URL(value).protocol) ? value : null;
  } catch {
    return null;
  }
}

export const TEXT_ALIGNMENTS = ['left', 'center', 'right', 'justify'] as const;

export function safeAlign(value: unknown): string | null {
  return typeof value === 'string' && (TEXT_ALIGNMENTS as readonly string[]).includes(value) ? value : null;
}

/** A finite number, or null. */
export function finiteNumber(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}
