import { describe, expect, it } from 'vitest';
import { countsAfter } from './batchedMount';

describe('countsAfter', () => {
  it.each([
    [0, [0, 0, 0]],
    [1, [80, 0, 0]],
    [2, [150, 0, 0]],
    [3, [150, 200, 0]],
    [4, [150, 210, 0]],
    [5, [150, 210, 5]],
    [9, [150, 210, 5]],
  ])('after %i frames, one batch a frame to the first list not yet whole', (frames, counts) => {
    expect(countsAfter(frames, [150, 210, 5], [80, 200, 100])).toEqual(counts);
  });
});
