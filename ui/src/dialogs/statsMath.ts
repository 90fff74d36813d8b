// The figures the writing dialogs compute from the core's report and goals.

export const HEATMAP_WEEKS = 53;

/** A goal field's text as a whole number of words: finite and above 0 rounded down, else 0. */
export function goalFromField(text: string): number {
  const n = Number(text.trim() === '' ? NaN : text);
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
}

/** The level 0..4 of a day's added words against the quartiles of the days written. */
export function heatLevels(added: number[]): (words: number) => number {
  const sorted = added.filter((n) => n > 0).sort((a, b) => a - b);
  if (!sorted.length) return () => 0;
  const q = (f: number) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))];
  const [q25, q50, q75] = [q(0.25), q(0.5), q(0.75)];
  return (words) => (words <= 0 ? 0 : words <= q25 ? 1 : words <= q50 ? 2 : words <= q75 ? 3 : 4);
}

/** The first of p, 2p, 5p, 10p (p a power of ten) that reaches the value; at least 1. */
export function niceScaleMax(value: number): number {
  const v = Math.max(1, value);
  const p = 10 ** Math.floor(Math.log10(v));
  return [p, 2 * p, 5 * p, 10 * p].find((step) => step >= v) ?? 10 * p;
}

/** A year-month-day text as a local calendar date. */
export function localDate(ymd: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(ymd);
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
}

export function ymdOf(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export const addDays = (date: Date, days: number) => new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);

/** The heat map's columns: 53 weeks of 7 days, Monday first, the last column holding today. */
export function heatColumns(today: Date): Date[][] {
  const monday = addDays(today, -((today.getDay() + 6) % 7));
  const first = addDays(monday, -7 * (HEATMAP_WEEKS - 1));
  return Array.from({ length: HEATMAP_WEEKS }, (_, w) => Array.from({ length: 7 }, (_, d) => addDays(first, w * 7 + d)));
}

export type DailyNeed =
  | { kind: 'none' }
  | { kind: 'no-goal' }
  | { kind: 'reached' }
  | { kind: 'passed' }
  | { kind: 'need'; perDay: number; days: number; remaining: number };

/** What the manuscript still needs each day to meet its deadline, from the fields as typed. */
export function dailyNeed(goal: number, deadline: string, manuscriptWords: number, now = new Date()): DailyNeed {
  const end = localDate(deadline);
  if (!end) return { kind: 'none' };
  if (goal <= 0) return { kind: 'no-goal' };
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const days = Math.round((end.getTime() - midnight.getTime()) / 86_400_000) + 1;
  const remaining = Math.max(0, goal - manuscriptWords);
  if (remaining === 0) return { kind: 'reached' };
  if (days <= 0) return { kind: 'passed' };
  return { kind: 'need', perDay: Math.ceil(remaining / days), days, remaining };
}
