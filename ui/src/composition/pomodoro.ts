// The page's one pomodoro timer: focus sprints and breaks, the words of
// each sprint from the session counter, and today's count, which is always
// read against the current day (a page left open past midnight starts the
// new day from 0).
import { goalsApi } from '../api/api';
import { windowOps } from '../shell/windowOps';

export type Phase = 'focus' | 'short' | 'long';

export interface PomodoroSettings {
  focusMin: number;
  shortMin: number;
  longMin: number;
  roundsBeforeLong: number;
  sound: boolean;
}

export const POMODORO_DEFAULTS: PomodoroSettings = { focusMin: 25, shortMin: 5, longMin: 15, roundsBeforeLong: 4, sound: true };
export const POMODORO_LIMITS = { focusMin: [5, 90], shortMin: [1, 30], longMin: [5, 60], roundsBeforeLong: [2, 8] } as const;
const SETTINGS_KEY = 'wm.pomodoro.settings';
const TODAY_KEY = 'wm.pomodoro.today';
const TICK_MS = 250;

export function cleanSettings(raw: Partial<Record<keyof PomodoroSettings, unknown>>): PomodoroSettings {
  const out = { ...POMODORO_DEFAULTS };
  for (const key of Object.keys(POMODORO_LIMITS) as Array<keyof typeof POMODORO_LIMITS>) {
    const [lo, hi] = POMODORO_LIMITS[key];
    const v = raw[key] === undefined ? POMODORO_DEFAULTS[key] : raw[key];
    out[key] = typeof v === 'number' && Number.isFinite(v) ? Math.min(hi, Math.max(lo, Math.round(v))) : lo;
  }
  out.sound = raw.sound !== false;
  return out;
}

export function readSettings(storage: Storage | null): PomodoroSettings {
  try {
    const text = storage?.getItem(SETTINGS_KEY);
    if (!text) return { ...POMODORO_DEFAULTS };
    const parsed = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null ? cleanSettings(parsed) : { ...POMODORO_DEFAULTS };
  } catch {
    return { ...POMODORO_DEFAULTS };
  }
}

/** The local day as year-month-day without leading zeros. */
export function dayKey(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`;
}

export function formatRemaining(ms: number): string {
  const total = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(total / 60)}:${String(total % 60).padStart(2, '0')}`;
}

export interface PomodoroDeps {
  now: () => number;
  storage: () => Storage | null;
  sessionWords: () => Promise<number | null>;
  chime: (after: Phase) => void;
  attention: () => void;
}

const defaultDeps: PomodoroDeps = {
  now: () => Date.now(),
  storage: () => {
    try {
      return localStorage;
    } catch {
      return null;
    }
  },
  sessionWords: () =>
    goalsApi.getWritingGoals().then(
      (g) => (typeof g?.session_added === 'number' ? g.session_added : null),
      () => null,
    ),
  chime: (after) => pomodoroChime(after),
  attention: () => void windowOps.requestAttention(),
};

export class PomodoroTimer {
  phase: Phase = 'focus';
  running = false;
  remainingMs: number;
  round = 0;
  liveWords: number | null = null;
  finished: { words: number | null; minutes: number } | null = null;
  ended: Phase | null = null;
  settings: PomodoroSettings;
  private endAt: number | null = null;
  private baseline: number | null = null;
  private latestWords: number | null = null;
  private tick: ReturnType<typeof setInterval> | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: PomodoroDeps = defaultDeps) {
    this.settings = readSettings(deps.storage());
    this.remainingMs = this.length(this.phase);
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private changed(): void {
    for (const l of [...this.listeners]) l();
  }

  length(phase: Phase): number {
    const min = phase === 'focus' ? this.settings.focusMin : phase === 'short' ? this.settings.shortMin : this.settings.longMin;
    return min * 60000;
  }

  get fresh(): boolean {
    return !this.running && this.remainingMs === this.length(this.phase);
  }

  /** Today's count, read against today's date every time. */
  get today(): number {
    try {
      const stored = JSON.parse(this.deps.storage()?.getItem(TODAY_KEY) ?? 'null');
      return stored && stored.day === dayKey(new Date(this.deps.now())) && Number.isFinite(stored.count) ? stored.count : 0;
    } catch {
      return 0;
    }
  }

  private countToday(): void {
    const next = { day: dayKey(new Date(this.deps.now())), count: this.today + 1 };
    try {
      this.deps.storage()?.setItem(TODAY_KEY, JSON.stringify(next));
    } catch {
      // The count is only shown; losing it loses nothing written.
    }
  }

  private computeLive(): void {
    this.liveWords = this.phase === 'focus' && this.baseline !== null && this.latestWords !== null ? Math.max(0, this.latestWords - this.baseline) : null;
  }

  private startTick(): void {
    this.stopTick();
    this.tick = setInterval(() => this.onTick(), TICK_MS);
  }

  private stopTick(): void {
    if (this.tick !== null) clearInterval(this.tick);
    this.tick = null;
  }

  onTick(): void {
    if (!this.running || this.endAt === null) return;
    this.remainingMs = this.endAt - this.deps.now();
    if (this.remainingMs <= 0) this.endPeriod();
    else this.changed();
  }

  async start(): Promise<void> {
    if (this.running) return;
    if (this.phase === 'focus' && this.baseline === null) this.baseline = this.latestWords;
    this.endAt = this.deps.now() + this.remainingMs;
    this.running = true;
    this.ended = null;
    this.computeLive();
    this.startTick();
    this.changed();
    if (this.phase === 'focus') {
      const fresh = await this.deps.sessionWords();
      if (fresh !== null) {
        this.latestWords = fresh;
        if (this.baseline === null || fresh < this.baseline) this.baseline = fresh;
        this.computeLive();
        this.changed();
      }
    }
  }

  pause(): void {
    if (!this.running) return;
    this.remainingMs = Math.max(0, (this.endAt ?? this.deps.now()) - this.deps.now());
    this.running = false;
    this.endAt = null;
    this.stopTick();
    this.changed();
  }

  reset(): void {
    this.stopTick();
    if (this.phase === 'focus') this.baseline = null;
    this.running = false;
    this.endAt = null;
    this.remainingMs = this.length(this.phase);
    this.liveWords = null;
    this.changed();
  }

  skip(): void {
    if (this.phase === 'focus' && this.fresh && this.baseline === null) {
      this.phase = this.round + 1 >= this.settings.roundsBeforeLong ? 'long' : 'short';
      this.running = false;
      this.remainingMs = this.length(this.phase);
      this.changed();
      return;
    }
    this.endPeriod();
  }

  dismiss(): void {
    this.ended = null;
    this.finished = null;
    this.changed();
  }

  updateSettings(change: Partial<PomodoroSettings>): void {
    const wasFresh = this.fresh;
    this.settings = cleanSettings({ ...this.settings, ...change });
    try {
      this.deps.storage()?.setItem(SETTINGS_KEY, JSON.stringify(this.settings));
    } catch {
      // Kept for this session only.
    }
    if (wasFresh) this.remainingMs = this.length(this.phase);
    this.changed();
  }

  setSessionWords(words: number | null | undefined): void {
    if (words === null || words === undefined) return;
    this.latestWords = words;
    if (this.baseline !== null && words < this.baseline) this.baseline = words;
    this.computeLive();
    this.changed();
  }

  private endPeriod(): void {
    this.endAt = null;
    this.stopTick();
    const ended = this.phase;
    if (this.settings.sound) this.deps.chime(ended);
    this.deps.attention();
    if (ended === 'focus') {
      this.countToday();
      const long = this.round + 1 >= this.settings.roundsBeforeLong;
      this.phase = long ? 'long' : 'short';
      this.round = long ? 0 : this.round + 1;
      this.remainingMs = this.length(this.phase);
      this.running = true;
      this.endAt = this.deps.now() + this.remainingMs;
      this.startTick();
      this.liveWords = null;
      const finished = { words: null as number | null, minutes: this.settings.focusMin };
      this.finished = finished;
      this.ended = 'focus';
      const baseline = this.baseline;
      this.baseline = null;
      this.changed();
      void this.deps.sessionWords().then((fresh) => {
        if (this.finished !== finished || fresh === null || baseline === null) return;
        finished.words = Math.max(0, fresh - baseline);
        this.changed();
      });
      return;
    }
    this.phase = 'focus';
    this.running = false;
    this.remainingMs = this.length('focus');
    this.ended = ended;
    this.changed();
  }
}

export function pomodoroChime(after: Phase): void {
  try {
    const context = new AudioContext();
    const tones = after === 'focus' ? [659.25, 783.99, 1046.5] : [783.99, 659.25];
    tones.forEach((frequency, n) => {
      const start = context.currentTime + 0.22 * n;
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'sine';
      oscillator.frequency.value = frequency;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.18, start + 0.02);
      gain.gain.exponentialRampToValueAtTime(0.001, start + 0.9);
      oscillator.connect(gain).connect(context.destination);
      oscillator.start(start);
      oscillator.stop(start + 0.95);
    });
    setTimeout(() => void context.close().catch(() => undefined), 2000 + 220 * tones.length);
  } catch {
    // No sound here; the notice still shows.
  }
}

let shared: PomodoroTimer | null = null;

/** The page's timer, made on first use. */
export function pomodoro(): PomodoroTimer {
  shared ??= new PomodoroTimer();
  return shared;
}
