import { describe, expect, it } from 'vitest';
import { SPANISH_TABLE } from '../i18n/es';
import { kindIdOf, lineText, RELATIONSHIP_KINDS, relationshipColour } from './kinds';

describe('relationship kinds', () => {
  it.each([
    ['family', '', '#a3672f'],
    ['family', '#c2475a', '#c2475a'],
    ['', '', '#7a7266'],
    ['Note', '', '#7a7266'],
  ])('kind %j with colour %j is drawn in %s', (kind, color, drawn) => {
    expect(relationshipColour({ kind, color })).toBe(drawn);
  });

  it('counts an empty or unknown kind as "other"', () => {
    expect([kindIdOf(''), kindIdOf('nope'), kindIdOf('love')]).toEqual(['other', 'other', 'love']);
  });

  it('has a Spanish text for every name and wording', () => {
    const texts = RELATIONSHIP_KINDS.flatMap((k) => [k.name, ...k.suggestions.flatMap((s) => [s.label, s.back ?? ''])]);
    expect(texts.filter((t) => t && !(t in SPANISH_TABLE))).toEqual([]);
  });

  it.each([
    [{ label: 'Boss', back: 'Employee', mutual: true, kind: '' }, 'Boss ⇄ Employee'],
    [{ label: 'Boss', back: 'Employee', mutual: false, kind: '' }, 'Boss'],
    [{ label: '', back: '', mutual: true, kind: 'love' }, 'Love'],
    [{ label: '', back: 'Ward', mutual: true, kind: '' }, '⇄ Ward'],
    [{ label: '', back: '', mutual: true, kind: 'other' }, ''],
    [{ label: '', back: '', mutual: true, kind: 'bogus' }, ''],
  ])('line text of %j is %j', (rel, text) => {
    expect(lineText(rel)).toBe(text);
  });
});
