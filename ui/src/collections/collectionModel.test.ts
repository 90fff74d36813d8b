import { describe, expect, it } from 'vitest';
import { defaultName, newCollection } from './collectionModel';

describe('collection names', () => {
  it.each([
    [{ status: 'Done', label: 'Chapter', sheet: 'any' as const }, 'Done · Chapter'],
    [{ text: 'storm' }, '“storm”'],
    [{}, 'Saved search'],
  ])('a saved search with %j is named %j', (query, name) => {
    const search = newCollection('search');
    search.query = { ...search.query, ...query };
    expect(defaultName(search)).toBe(name);
  });

  it('a manual collection is named "New collection"', () => expect(defaultName(newCollection('manual'))).toBe('New collection'));
});
