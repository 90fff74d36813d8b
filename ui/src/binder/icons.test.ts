import { describe, expect, it } from 'vitest';
import { SPANISH_TABLE } from '../i18n/es';
import { setLanguage, translate } from '../i18n/i18n';
import { ICON_COLOURS, iconMenu, isKnownIcon } from './icons';

describe('binder icons', () => {
  it.each([
    ['a fixed icon', 'character:sheet', true],
    ['a shape in a known colour', 'book:teal', true],
    ['a shape in a colour the table lacks', 'book:mauve', false],
    ['an unknown shape', 'hat:red', false],
    ['a name of the object prototype', 'constructor', false],
    ['a shape with a prototype name for colour', 'flag:toString', false],
    ['the empty id', '', false],
    ['too many parts', 'book:red:x', false],
  ])('%s (%s) is known: %s', (_, id, known) => {
    expect(isKnownIcon(id)).toBe(known);
  });

  it('offers seven groups, then the thirty single icons in the order of their translated labels', () => {
    const { groups, singles } = iconMenu();
    expect(groups.map((g) => [g.label, g.items.length])).toEqual([
      ['Book', 11],
      ['Characters', 3],
      ['Flag', 11],
      ['Locations', 2],
      ['Notes', 11],
      ['To Do', 2],
      ['Way-Station', 11],
    ]);
    expect(singles).toHaveLength(30);
    expect(singles[0].label).toBe('Back Matter');
    setLanguage('es');
    try {
      const spanish = iconMenu().singles.map((s) => translate(s.label));
      expect(spanish).toEqual([...spanish].sort(new Intl.Collator('es').compare));
      expect(spanish[0]).toBe('Advertencia');
    } finally {
      setLanguage('en');
    }
  });

  it('has a Spanish name for every group, icon and colour', () => {
    const { groups, singles } = iconMenu();
    const labels = [...groups.flatMap((g) => [g.label, ...g.items.map((i) => i.label)]), ...singles.map((s) => s.label), ...ICON_COLOURS.map((c) => c.label)];
    expect(labels.filter((label) => !(label in SPANISH_TABLE))).toEqual([]);
  });
});
