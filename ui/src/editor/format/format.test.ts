import { describe, expect, it } from 'vitest';
import { SPANISH_TABLE } from '../../i18n/es';
import { EMPTY_FORMAT_STATE } from '../formatState';
import { CHARACTER_STYLES, fontSizeOf, LINE_SPACINGS, PARAGRAPH_STYLES } from './formatOptions';
import { openingTexts, paragraphChanges, type ParagraphTexts } from './paragraphFields';

describe('the size field', () => {
  it.each([
    ['12', 12],
    ['12.7', 12],
    ['400', 400],
    ['0', null],
    ['500', null],
    ['', null],
    ['big', null],
  ])('%j sets %s', (text, pt) => {
    expect(fontSizeOf(text)).toBe(pt);
  });
});

describe('the paragraph dialog', () => {
  const hanging = { ...EMPTY_FORMAT_STATE, paragraphAttrs: { indent_left: 36, indent_first: -18, space_before: -4 } };
  const opening = openingTexts(hanging);
  const change = (patch: Partial<ParagraphTexts>) => paragraphChanges(opening, { ...opening, ...patch }, 'left');

  it('opens with the paragraph values, empty where there are none', () => {
    expect(opening).toEqual({ line_height: '', space_before: '-4', space_after: '', indent_left: '36', indent_right: '', indent_first: '-18' });
  });

  it('changes a paragraph with a hanging indent and an odd imported value: only changed fields are checked', () => {
    expect(change({ space_after: '12' })).toEqual({
      attrs: { space_before: -4, space_after: 12, indent_left: 36, indent_first: -18, align: 'left' },
    });
    expect(change({ indent_first: '-24' })).toMatchObject({ attrs: { indent_first: -24 } });
  });

  it.each([
    ['a negative space before', { space_before: '-2' }, '“Space before” must be a non-negative number.'],
    ['a negative indent right', { indent_right: '-1' }, '“Indent right” must be a non-negative number.'],
    ['a line height of 7', { line_height: '7' }, 'Line height must be between 0.5 and 5.'],
    ['a line height of 0.4', { line_height: '0.4' }, 'Line height must be between 0.5 and 5.'],
    ['a first-line indent that is no number', { indent_first: 'x' }, '“First-line indent” must be a number.'],
  ])('refuses %s, naming the field', (_, patch, error) => {
    expect(change(patch)).toEqual({ error });
  });

  it('applies a first-line indent of 0, and keeps a field that was cleared', () => {
    expect(change({ indent_first: '0' })).toMatchObject({ attrs: { indent_first: 0 } });
    const cleared = change({ indent_left: '' });
    expect('attrs' in cleared && 'indent_left' in cleared.attrs).toBe(false);
  });
});

describe('the format bar texts', () => {
  it('have Spanish entries for every style and spacing', () => {
    const labels = [...PARAGRAPH_STYLES, ...CHARACTER_STYLES].map(([, label]) => label).concat(LINE_SPACINGS.map(([label]) => label), ['Left', 'Center', 'Right', 'Justify']);
    expect(labels.filter((label) => !(label in SPANISH_TABLE))).toEqual([]);
  });
});
