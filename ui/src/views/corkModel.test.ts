import { describe, expect, it } from 'vitest';
import type { RichDoc } from '../editor/richDoc';
import { dropIndex, excerptOf, freeColumns, gridSlot } from './corkModel';

describe('corkboard places', () => {
  it('puts the fifth card of a 1,000 px board on the second row', () => {
    const columns = freeColumns(1000);
    expect(columns).toBe(4);
    expect(gridSlot(4, columns)).toEqual({ x: 16, y: 228 });
    expect(freeColumns(100)).toBe(1);
  });

  it.each([
    ['the left half of the first card', 'a', 'before', 0],
    ['after the last card', 'd', 'after', 3],
    ['a card not on the board', 'z', 'before', null],
  ] as const)('a card dropped on %s goes to %j', (_, target, side, index) => {
    expect(dropIndex(['a', 'b', 'c', 'd'], 'b', target, side)).toBe(index);
  });

  it('skips blank blocks in an excerpt and cuts it to 400 characters', () => {
    const doc = {
      blocks: [
        { type: 'paragraph', attrs: {}, spans: [{ text: '   ' }] },
        { type: 'paragraph', attrs: {}, spans: [{ text: 'First ' }, { text: 'line' }] },
        { type: 'list_unordered', items: [{ spans: [{ text: 'a' }] }, { spans: [{ text: 'b' }] }] },
        { type: 'paragraph', attrs: {}, spans: [{ text: 'x'.repeat(500) }] },
      ],
    } as RichDoc;
    const excerpt = excerptOf(doc);
    expect(excerpt.startsWith('First line\nab\nxxx')).toBe(true);
    expect([...excerpt]).toHaveLength(400);
  });
});
