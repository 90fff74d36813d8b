import { describe, expect, it } from 'vitest';
import type { RichDoc } from '../editor/richDoc';
import { characterCount, labelsWithKeywords, parseWordTarget, trimEqualRuns } from './inspectorModel';

describe('inspector rules', () => {
  it.each([
    ['Scene', 'Scene, battle, , battle', ['Scene', 'battle']],
    ['', '', []],
    ['', 'a, b', ['', 'a', 'b']],
  ])('label %j with keywords %j stores %j', (label, keywords, stored) => {
    expect(labelsWithKeywords(label, keywords)).toEqual(stored);
  });

  it.each([
    ['250.7', 250],
    ['', 0],
    ['-40', 0],
    ['many', 0],
  ])('a word target typed as %j sends %d', (text, goal) => expect(parseWordTarget(text)).toBe(goal));

  it('counts code points of all plain text, lists and code included, pictures not', () => {
    const doc: RichDoc = {
      blocks: [
        { type: 'paragraph', attrs: {}, spans: [{ text: 'a😀' }, { text: '', image: { id: 'p', ratio: 1, width: 10 } }] },
        { type: 'list_unordered', items: [{ spans: [{ text: 'éé' }] }, { spans: [{ text: 'x' }] }] },
        { type: 'code_block', text: 'ab' },
      ],
    } as RichDoc;
    expect(characterCount(doc)).toBe(7);
  });

  it('shortens a long unchanged run to its edges, the first one to its tail only', () => {
    const run = 'a'.repeat(160) + 'b'.repeat(21) + 'c'.repeat(160);
    const chunks = [
      { kind: 'delete' as const, text: 'x' },
      { kind: 'equal' as const, text: run },
      { kind: 'insert' as const, text: 'y' },
    ];
    expect(trimEqualRuns(chunks)[1].text).toBe(`${'a'.repeat(160)}\n⋯\n${'c'.repeat(160)}`);
    expect(trimEqualRuns([{ kind: 'equal', text: run }, chunks[2]])[0].text).toBe(`⋯\n${'c'.repeat(160)}`);
    expect(trimEqualRuns([{ kind: 'equal', text: 'short' }])[0].text).toBe('short');
  });
});
