import { describe, expect, it } from 'vitest';
import { rovingTarget } from './roving';

describe('rovingTarget', () => {
  it.each([
    // key, from, count, columns, to
    ['ArrowRight', 0, 7, 3, 1],
    ['ArrowRight', 6, 7, 3, 6],
    ['ArrowLeft', 0, 7, 3, 0],
    ['ArrowDown', 1, 7, 3, 4],
    ['ArrowDown', 5, 7, 3, 6],
    ['ArrowUp', 4, 7, 3, 1],
    ['ArrowUp', 1, 7, 3, 0],
    ['Home', 5, 7, 3, 0],
    ['End', 1, 7, 3, 6],
    ['ArrowDown', 0, 3, 1, 1],
    ['ArrowRight', 0, 3, 1, null],
    ['Enter', 0, 3, 1, null],
    ['ArrowDown', 0, 0, 1, null],
  ] as const)('%s from %i of %i in %i columns goes to %s', (key, from, count, columns, to) => {
    expect(rovingTarget(key, from, count, columns)).toBe(to);
  });
});
