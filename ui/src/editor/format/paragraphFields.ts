// The paragraph dialog's numbers: what it opens with, and what Apply sends.
// Only the fields the writer changed are checked, so a paragraph that came
// in with values this dialog would not accept (a negative spacing from an
// imported file) can still be changed; a first-line indent may be negative,
// which is how a hanging indent is written.
import { translate } from '../../i18n/i18n';
import type { FormatState } from '../formatState';

export const PARAGRAPH_FIELDS = ['line_height', 'space_before', 'space_after', 'indent_left', 'indent_right', 'indent_first'] as const;

export type ParagraphField = (typeof PARAGRAPH_FIELDS)[number];
export type ParagraphTexts = Record<ParagraphField, string>;

export const LINE_HEIGHT_MIN = 0.5;
export const LINE_HEIGHT_MAX = 5;

export function openingTexts(format: FormatState): ParagraphTexts {
  const texts = {} as ParagraphTexts;
  for (const field of PARAGRAPH_FIELDS) {
    const n = format.paragraphAttrs[field];
    texts[field] = n === undefined ? '' : String(n);
  }
  return texts;
}

// Literal texts, so that the translation check sees each of them.
const LABELS: Record<ParagraphField, () => [name: string, inPoints: string]> = {
  line_height: () => [translate('Line height'), translate('Line height')],
  space_before: () => [translate('Space before'), translate('Space before (pt)')],
  space_after: () => [translate('Space after'), translate('Space after (pt)')],
  indent_left: () => [translate('Indent left'), translate('Indent left (pt)')],
  indent_right: () => [translate('Indent right'), translate('Indent right (pt)')],
  indent_first: () => [translate('First-line indent'), translate('First-line indent (pt)')],
};

/** The field's name, as errors give it. */
export const fieldLabel = (field: ParagraphField): string => LABELS[field]()[0];

/** The field's label in the dialog, with its unit. */
export const fieldLabelInPoints = (field: ParagraphField): string => LABELS[field]()[1];

/** The attributes Apply sends, or the error that keeps the dialog open. */
export function paragraphChanges(
  opening: ParagraphTexts,
  texts: ParagraphTexts,
  align: string,
): { attrs: Record<string, unknown> } | { error: string } {
  const attrs: Record<string, unknown> = {};
  for (const field of PARAGRAPH_FIELDS) {
    const text = texts[field].trim();
    if (!text) continue;
    const value = Number.parseFloat(text);
    if (texts[field] !== opening[field]) {
      const negativeAllowed = field === 'indent_first';
      if (!Number.isFinite(value) || (!negativeAllowed && value < 0)) {
        const name = fieldLabel(field);
        return { error: negativeAllowed ? translate('“{field}” must be a number.', { field: name }) : translate('“{field}” must be a non-negative number.', { field: name }) };
      }
      if (field === 'line_height' && (value < LINE_HEIGHT_MIN || value > LINE_HEIGHT_MAX)) {
        return { error: translate('Line height must be between 0.5 and 5.') };
      }
    }
    if (Number.isFinite(value)) attrs[field] = value;
  }
  attrs.align = align;
  return { attrs };
}
