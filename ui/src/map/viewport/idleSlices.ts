// Long work run a slice at a time in the page's idle moments, so no frame
// waits for it: a generator is stepped until its slice's time is used up,
// then it waits for the next idle moment.

/** The longest a slice runs. */
export const SLICE_MS = 8;

type Idle = (run: (deadline?: { timeRemaining(): number; didTimeout?: boolean }) => void) => () => void;

/** The next idle moment: `requestIdleCallback` where there is one, else the next task. */
const nextIdle: Idle = (run) => {
  if (typeof requestIdleCallback === 'function') {
    const handle = requestIdleCallback(run, { timeout: 250 });
    return () => cancelIdleCallback(handle);
  }
  const timer = setTimeout(run, 0);
  return () => clearTimeout(timer);
};

export interface SliceJob {
  /** Stops the work before its next slice. */
  cancel(): void;
  readonly done: boolean;
}

/**
 * Steps `work` in slices of at most `SLICE_MS` in idle moments; `finished`
 * is called once it has run to its end, never after `cancel`.
 */
export function runInSlices(work: Iterator<unknown>, finished: () => void, idle: Idle = nextIdle, now: () => number = () => performance.now()): SliceJob {
  let stop: (() => void) | null = null;
  let cancelled = false;
  let done = false;
  const slice = (deadline?: { timeRemaining(): number; didTimeout?: boolean }) => {
    stop = null;
    if (cancelled) return;
    // An idle moment says how long it lasts; one forced by the time-out gets a whole slice.
    const room = deadline && !deadline.didTimeout ? Math.min(SLICE_MS, deadline.timeRemaining()) : SLICE_MS;
    const end = now() + Math.max(room, 2);
    while (!work.next().done) {
      if (now() >= end) {
        stop = idle(slice);
        return;
      }
    }
    done = true;
    finished();
  };
  stop = idle(slice);
  return {
    cancel() {
      cancelled = true;
      stop?.();
      stop = null;
    },
    get done() {
      return done;
    },
  };
}
