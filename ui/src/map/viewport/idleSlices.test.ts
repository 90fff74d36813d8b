import { describe, expect, it, vi } from 'vitest';
import { runInSlices, SLICE_MS } from './idleSlices';

describe('runInSlices', () => {
  /** Each step takes 1 ms of a hand-run clock; idle moments are run by hand. */
  function setUp(steps: number) {
    let clock = 0;
    let pending: ((d?: { timeRemaining(): number; didTimeout?: boolean }) => void) | null = null;
    const idle = (run: typeof pending & object) => {
      pending = run;
      return () => (pending = null);
    };
    const done: number[] = [];
    const work = (function* () {
      for (let i = 0; i < steps; i++) {
        clock += 1;
        done.push(i);
        yield;
      }
    })();
    const finished = vi.fn();
    const job = runInSlices(work, finished, idle, () => clock);
    const slice = (room?: number) => {
      const run = pending!;
      pending = null;
      run(room === undefined ? undefined : { timeRemaining: () => room });
    };
    return { job, done, finished, slice, pending: () => pending };
  }

  it('works no longer than an idle moment gives it, at most a slice, and says when it is done', () => {
    const { done, finished, slice, job } = setUp(20);
    slice(3);
    expect(done.length).toBe(3);
    slice(100);
    expect(done.length).toBe(3 + SLICE_MS);
    slice();
    expect(done.length).toBe(3 + 2 * SLICE_MS);
    expect(finished).not.toHaveBeenCalled();
    slice();
    expect(done.length).toBe(20);
    expect(finished).toHaveBeenCalledTimes(1);
    expect(job.done).toBe(true);
  });

  it('stops before its next slice when cancelled', () => {
    const { done, finished, slice, job, pending } = setUp(20);
    slice(2);
    job.cancel();
    expect(pending()).toBeNull();
    expect(done.length).toBe(2);
    expect(finished).not.toHaveBeenCalled();
  });
});
