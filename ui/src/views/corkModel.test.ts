import { describe, expect, it } from 'vitest';
import { dropIndex, freeColumns, gridSlot, loadExcerpts } from './corkModel';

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

});

describe('corkboard excerpts', () => {
  const ids = Array.from({ length: 250 }, (_, i) => `c${i}`);

  it('asks a batch at a time and shows no excerpt where the core gives none', async () => {
    const asked: string[][] = [];
    const shown = new Map<string, string>();
    await loadExcerpts(
      ids,
      async (batch) => {
        asked.push(batch);
        if (batch.includes('c150')) throw 'project not open';
        return Object.fromEntries(batch.filter((id) => id !== 'c7').map((id) => [id, `text of ${id}`]));
      },
      () => true,
      (batch) => batch.forEach((text, id) => shown.set(id, text)),
    );
    expect(asked.map((batch) => batch.length)).toEqual([100, 100, 50]);
    expect(shown.size).toBe(250);
    expect(shown.get('c0')).toBe('text of c0');
    expect(shown.get('c7')).toBe('');
    expect(shown.get('c150')).toBe('');
    expect(shown.get('c249')).toBe('text of c249');
  });

  it('sends nothing more once the board is left, and drops the answer in flight', async () => {
    let live = true;
    const asked: string[][] = [];
    const taken: Map<string, string>[] = [];
    await loadExcerpts(
      ids,
      async (batch) => {
        asked.push(batch);
        if (asked.length === 2) live = false;
        return {};
      },
      () => live,
      (batch) => taken.push(batch),
    );
    expect(asked).toHaveLength(2);
    expect(taken).toHaveLength(1);
  });
});
