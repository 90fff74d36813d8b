import { describe, expect, it } from 'vitest';
import type { FormatPrefs, FormatProfile, FormatProfileInfo, PreferencesDto } from '../api/types';
import { activeFormatProfile, fontStack, profileToCssVars, resolveSmartQuotes, withCustomProfile } from './writingFormat';

const profile = (over: Partial<FormatProfile> = {}): FormatProfile => ({
  font_family: 'Palatino Linotype',
  font_size_pt: 12,
  alignment: 'justify',
  line_height: 1.5,
  first_line_indent_cm: 1.25,
  space_before_pt: 0,
  space_after_pt: 0,
  no_indent_after_heading: true,
  export: {
    page_size: 'a5',
    margin_cm: 2,
    inner_margin_cm: 2,
    chapter_start: 'new_page',
    scene_separator: '* * *',
    chapter_title_size_pt: 0,
    page_numbers: true,
    header_text: '',
  },
  ...over,
});

const builtIns: FormatProfileInfo[] = [
  { id: 'classic', name: 'Classic Novel', description: '', profile: profile() },
  { id: 'web', name: 'Web Novel', description: '', profile: profile({ font_family: 'Arial', alignment: 'left' }) },
];

describe('fontStack', () => {
  it.each([
    ['Courier New', '"Courier New", monospace'],
    ['Palatino Linotype', '"Palatino Linotype", "Book Antiqua", "Palatino", "URW Palladio L", "P052", serif'],
    ['Segoe UI', '"Segoe UI", sans-serif'],
    ['My Mono Font', '"My Mono Font", monospace'],
    ['Unknown Face', '"Unknown Face", serif'],
    ['  "Evil"; } body {  ', '"Evil  body", serif'],
    ['\'";{}<>\\`', 'serif'],
  ])('%j', (name, expected) => {
    expect(fontStack(name)).toBe(expected);
  });
});

describe('activeFormatProfile', () => {
  const custom = profile({ font_size_pt: 14 });
  it.each([
    ['custom entry first', { active_profile: 'classic', custom: { classic: custom } }, undefined, custom],
    ['the built-in of the id', { active_profile: 'web', custom: {} }, undefined, builtIns[1].profile],
    ['an unknown id gives the first built-in', { active_profile: 'gone', custom: {} }, undefined, builtIns[0].profile],
    ['an explicit id wins over the active one', { active_profile: 'classic', custom: {} }, 'web', builtIns[1].profile],
  ])('%s', (_, format, id, expected) => {
    expect(activeFormatProfile(format as FormatPrefs, builtIns, id)).toEqual(expected);
  });

  it('is none without built-ins or a custom entry', () => {
    expect(activeFormatProfile({ active_profile: 'classic', custom: {} }, [])).toBeNull();
  });
});

describe('withCustomProfile', () => {
  const format: FormatPrefs = { active_profile: 'classic', custom: {} };
  it('drops an entry that equals the built-in up to three decimals', () => {
    const almost = profile({ line_height: 1.5004 });
    expect(withCustomProfile(format, builtIns, 'classic', almost).custom).toEqual({});
  });
  it('keeps a real difference, and removes the entry when given none', () => {
    const changed = profile({ line_height: 1.6 });
    const stored = withCustomProfile(format, builtIns, 'classic', changed);
    expect(stored.custom).toEqual({ classic: changed });
    expect(withCustomProfile(stored, builtIns, 'classic', null).custom).toEqual({});
    expect(format.custom).toEqual({});
  });
});

describe('profileToCssVars', () => {
  it('maps the profile to the editor variables', () => {
    expect(profileToCssVars(profile({ space_before_pt: 3, space_after_pt: 6 }))).toEqual({
      '--editor-font': fontStack('Palatino Linotype'),
      '--editor-font-size': '12pt',
      '--editor-line-height': '1.725',
      '--editor-align': 'justify',
      '--editor-indent': '1.25cm',
      '--editor-indent-after-heading': '0',
      '--editor-para-before': '3pt',
      '--editor-para-after': '6pt',
    });
    expect(profileToCssVars(profile({ no_indent_after_heading: false }))['--editor-indent-after-heading']).toBe('1.25cm');
  });
});

describe('resolveSmartQuotes', () => {
  const prefs = (language: string, smart_quotes?: string) =>
    ({ general: { language }, editor: { smart_quotes } }) as unknown as PreferencesDto;
  it.each([
    ['en', undefined, 'curly'],
    ['es', 'auto', 'angular'],
    ['es', 'off', 'off'],
    ['en', 'angular', 'angular'],
  ])('%s %s', (language, quotes, expected) => {
    expect(resolveSmartQuotes(prefs(language, quotes))).toBe(expected);
  });
});
