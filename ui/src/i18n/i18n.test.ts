// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { currentLanguage, setLanguage, translate, translatePlural } from './i18n';

afterEach(() => setLanguage('en'));

describe('translate', () => {
  it.each([
    ['en', 'New Project', undefined, 'New Project'],
    ['es', 'New Project', undefined, 'Nuevo proyecto'],
    ['es', 'an error text the core sent', undefined, 'an error text the core sent'],
    ['es', 'new project', undefined, 'new project'],
    ['es', 'Opened {name}', { name: 'Saga' }, 'Abierto Saga'],
    ['en', 'Opened {name}', { other: 'x' }, 'Opened {name}'],
    ['en', '{x} and {name}', { name: 'n' }, '{x} and n'],
    ['es', 'You saved this project on {device} {when}, but your cloud app has not brought that version to this computer yet.',
      { when: 'ayer', device: 'Portátil' },
      'Guardaste este proyecto en Portátil ayer, pero tu aplicación de la nube aún no ha traído esa versión a este equipo.'],
  ])('%s: %s', (language, text, values, expected) => {
    setLanguage(language);
    expect(translate(text, values)).toBe(expected);
  });

  it('fills values only after the lookup, so a value never becomes a key', () => {
    setLanguage('es');
    expect(translate('Opened {name}', { name: 'New Project' })).toBe('Abierto New Project');
  });
});

describe('Spanish table', () => {
  it.each([
    ['{n}w', '{n} p'],
    ['{n} of {goal} ({pct}%)', '{n} de {goal} ({pct} %)'],
    [
      '{n} words a day to reach the goal by {deadline} ({days} days left)',
      '{n} palabras al día para alcanzar el objetivo el {deadline} (quedan {days} días)',
    ],
    ['Ctrl+Alt+Enter now inserts “{name}”.', 'Ctrl+Alt+Enter inserta ahora «{name}».'],
    [
      'Replace the text of “{title}” with the snapshot “{snapshot}”?\n\nThe current text is kept as a new snapshot.',
      '¿Reemplazar el texto de «{title}» por la instantánea «{snapshot}»?\n\nEl texto actual se guarda como una instantánea nueva.',
    ],
    ['Classic Novel', 'Novela clásica'],
    ['2026-05-14 or Day 3', '2026-05-14 o Día 3'],
    ['Pomodoro', 'Pomodoro'],
  ])('%j', (english, spanish) => {
    setLanguage('es');
    expect(translate(english)).toBe(spanish);
  });
});

describe('catalogue texts the core sends in English', () => {
  it.each([
    'Classic Novel',
    'Modern Novel',
    'Japanese Light Novel',
    'Web Novel',
    'Professional Manuscript',
    'Epic Fantasy',
    'Pocket Novel',
    'Cinematic Novel',
    'Standard Manuscript',
    'Courier 12 pt, double spaced, 1-inch margins, indented paragraphs and chapters on new pages. The format agents and publishers expect.',
    'Ebook',
    'Serif type, comfortable spacing and one chapter per file. Best with EPUB.',
    'Screenplay',
    'Courier 12 pt, single spaced, 1.5-inch left margin, scene titles in capitals and no paragraph indents.',
    'Uses the active profile from Preferences › Format: font, line spacing, indents, page, margins, chapter start, scene separator and header.',
  ])('%s', (english) => {
    setLanguage('es');
    expect(translate(english)).not.toBe(english);
  });
});

describe('translatePlural', () => {
  it.each([
    ['es', 1, '1 palabra'],
    ['es', 0, '0 palabras'],
    ['es', 2, '2 palabras'],
    ['en', 1, '1 word'],
    ['en', 12345, '12,345 words'],
    ['es', 12345, '12.345 palabras'],
  ])('%s with %d', (language, n, expected) => {
    setLanguage(language);
    expect(translatePlural(n, '{n} word', '{n} words')).toBe(expected);
  });

  it('lets a given value named n win', () => {
    expect(translatePlural(3, '{n} word', '{n} words', { n: 'three' })).toBe('three words');
  });
});

describe('setLanguage', () => {
  it('falls back to English for other codes and marks the document', () => {
    setLanguage('es');
    setLanguage('fr');
    expect(currentLanguage()).toBe('en');
    expect(document.documentElement.lang).toBe('en');
  });

  it('writes the editor placeholder as a CSS string', () => {
    setLanguage('es');
    expect(document.documentElement.lang).toBe('es');
    expect(document.documentElement.style.getPropertyValue('--editor-placeholder')).toBe('"Empieza a escribir…"');
  });
});
