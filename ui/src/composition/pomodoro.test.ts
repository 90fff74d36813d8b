import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanSettings, dayKey, formatRemaining, PomodoroTimer, type PomodoroDeps } from './pomodoro';

function memoryStorage(): Storage {
  const map = new Map<string, string>();
  return {
    getItem: (k) => map.get(k) ?? null,
    setItem: (k, v) => void map.set(k, v),
    removeItem: (k) => void map.delete(k),
    clear: () => map.clear(),
    key: () => null,
    get length() {
      return map.size;
    },
  };
}

function timerAt(start: Date, words: { n: number | null }) {
  let now = start.getTime();
  const storage = memoryStorage();
  const deps: PomodoroDeps = {
    now: () => now,
    storage: () => storage,
    sessionWords: async () => words.n,
    chime: () => undefined,
    attention: () => undefined,
  };
  const timer = new PomodoroTimer(deps);
  return { timer, advance: (ms: number) => (now += ms), storage };
}

describe('pomodoro', () => {
  afterEach(() => vi.useRealTimers());

  it('cleans stored settings into their limits', () => {
    expect(cleanSettings({ focusMin: 120, roundsBeforeLong: 'x' as unknown as number })).toMatchObject({ focusMin: 90, roundsBeforeLong: 2, sound: true });
    expect(formatRemaining(299001)).toBe('5:00');
    expect(formatRemaining(25 * 60000)).toBe('25:00');
    expect(dayKey(new Date(2025, 2, 7))).toBe('2025-3-7');
  });

  it('counts a finished sprint for today, and a page open past midnight starts the next day from 0', async () => {
    vi.useFakeTimers();
    const words = { n: 100 };
    const { timer, advance } = timerAt(new Date(2025, 2, 7, 23, 30), words);
    await timer.start();
    words.n = 340;
    advance(25 * 60000);
    timer.onTick();
    expect(timer.today).toBe(1);
    expect(timer.phase).toBe('short');
    expect(timer.ended).toBe('focus');
    await vi.advanceTimersByTimeAsync(0);
    expect(timer.finished?.words).toBe(240);

    // Past midnight: yesterday's count is not today's, and the next sprint starts today at 1.
    advance(40 * 60000);
    expect(timer.today).toBe(0);
    timer.skip();
    await timer.start();
    advance(25 * 60000);
    timer.onTick();
    expect(timer.today).toBe(1);
  });

  it('skips a fresh sprint without counting it, and never counts fewer than 0 words', async () => {
    const words = { n: 50 };
    const { timer, advance } = timerAt(new Date(2025, 2, 7, 10), words);
    timer.skip();
    expect(timer.phase).toBe('short');
    expect(timer.today).toBe(0);
    timer.skip();
    expect(timer.phase).toBe('focus');
    await timer.start();
    timer.setSessionWords(10);
    advance(1000);
    expect(timer.liveWords).toBe(0);
    timer.pause();
    timer.updateSettings({ focusMin: 30 });
    expect(timer.remainingMs).toBe(25 * 60000 - 1000);
    timer.reset();
  });
});
