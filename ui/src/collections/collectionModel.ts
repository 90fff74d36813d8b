// Collections as the page sends them, and the name a saved search gets
// when the writer leaves its name empty.
import { translate } from '../i18n/i18n';

export interface CollectionQuery {
  text: string;
  status: string;
  label: string;
  keyword: string;
  sheet: '' | 'character' | 'place' | 'any';
  scope: 'manuscript' | 'research' | 'all';
  documents_only: boolean;
}

export interface Collection {
  id: string;
  name: string;
  color: string;
  kind: 'manual' | 'search';
  items: string[];
  query: CollectionQuery;
}

export const DEFAULT_QUERY: CollectionQuery = { text: '', status: '', label: '', keyword: '', sheet: '', scope: 'manuscript', documents_only: true };

export function newCollection(kind: Collection['kind'], items: string[] = []): Collection {
  return { id: crypto.randomUUID(), name: '', color: '', kind, items, query: { ...DEFAULT_QUERY } };
}

/** The name shown as the placeholder and used when the name is left empty. */
export function defaultName(collection: Collection): string {
  if (collection.kind !== 'search') return translate('New collection');
  const q = collection.query;
  const sheet = q.sheet === 'character' ? translate('Characters') : q.sheet === 'place' ? translate('Places') : '';
  const parts = [q.status, q.label, sheet, q.keyword, q.text ? `“${q.text}”` : ''].filter(Boolean);
  return parts.length ? parts.join(' · ') : translate('Saved search');
}
