import { createContext } from 'react';
import { SPANISH_TABLE } from './es';
import { cssStringLiteral } from '../theme/cssString';

export type LanguageCode = 'en' | 'es';

export const LANGUAGES: ReadonlyArray<{ id: LanguageCode; name: string }> = [
  { id: 'en', name: 'English' },
  { id: 'es', name: 'Español' },
];

export const TRANSLATIONS: Record<LanguageCode, Readonly<Record<string, string>> | null> = {
  en: null,
  es: SPANISH_TABLE,
};

export type TranslationValues = Record<string, string | number | null | undefined>;

let current: LanguageCode = 'en';

export const LanguageContext = createContext<LanguageCode>('en');

export function currentLanguage(): LanguageCode {
  return current;
}

export function setLanguage(code: string): void {
  current = code === 'es' ? 'es' : 'en';
  if (typeof document !== 'undefined') {
    const root = document.documentElement;
    root.lang = current;
    root.style.setProperty('--editor-placeholder', cssStringLiteral(translate('Start writing…')));
  }
}

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

export function fillPlaceholders(text: string, values: TranslationValues): string {
  return text.replace(PLACEHOLDER, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) && values[name] != null
      ? String(values[name])
      : whole,
  );
}

export function translate(text: string, values?: TranslationValues): string {
  const table = TRANSLATIONS[current];
  const found =
    table && Object.prototype.hasOwnProperty.call(table, text) ? table[text] : text;
  return values ? fillPlaceholders(found, values) : found;
}

// Made once per language: building a number format costs more than using it, and lists format thousands.
const numberFormats: Partial<Record<LanguageCode, Intl.NumberFormat>> = {};

export function formatNumber(n: number): string {
  return (numberFormats[current] ??= new Intl.NumberFormat(current)).format(n);
}

export function translatePlural(
  n: number,
  singular: string,
  plural: string,
  values?: TranslationValues,
): string {
  return translate(n === 1 ? singular : plural, { n: formatNumber(n), ...values });
}

export function placeholderNames(text: string): string[] {
  return [...text.matchAll(PLACEHOLDER)].map((m) => m[1]).sort();
}
