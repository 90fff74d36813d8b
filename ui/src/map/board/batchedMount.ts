// The first showing of a large board a batch at a time: the lists of what
// stands on it (cards, items, lines, labels) are mounted one batch a frame,
// in that order, so the opening of a map of hundreds of cards never holds
// the page for long. Once everything has been shown, lists show whole.
import { useEffect, useRef, useState } from 'react';

/**
 * How many of each list to show: `sizes` are the lists' lengths, `batches`
 * how many of each one frame may add. Before `ready` nothing is counted
 * (the board does not know its things yet).
 */
export function useBatchedMount(sizes: readonly number[], batches: readonly number[], ready: boolean): { shown: number[]; busy: boolean } {
  const [frames, setFrames] = useState(0);
  const done = useRef(false);
  const shown = done.current ? [...sizes] : countsAfter(frames, sizes, batches);
  const complete = shown.every((n, i) => n >= sizes[i]);
  if (ready && complete) done.current = true;
  useEffect(() => {
    if (!ready || done.current || complete || typeof requestAnimationFrame === 'undefined') return;
    const frame = requestAnimationFrame(() => setFrames((f) => f + 1));
    return () => cancelAnimationFrame(frame);
  });
  return { shown: done.current || typeof requestAnimationFrame === 'undefined' ? [...sizes] : shown, busy: ready && !done.current };
}

/** The counts after `frames` frames: each frame adds one batch to the first list not yet whole. */
export function countsAfter(frames: number, sizes: readonly number[], batches: readonly number[]): number[] {
  let left = frames;
  return sizes.map((size, i) => {
    const need = Math.ceil(size / batches[i]);
    const taken = Math.min(left, need);
    left -= taken;
    return Math.min(size, taken * batches[i]);
  });
}
