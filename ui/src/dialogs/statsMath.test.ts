import { describe, expect, it } from 'vitest';
import { dailyNeed, goalFromField, heatColumns, heatLevels, niceScaleMax } from './statsMath';

describe('writing figures', () => {
  it('reads goal fields as whole words', () => {
    expect(['-5', 'many', '0', '', '1500.7', '2000'].map(goalFromField)).toEqual([0, 0, 0, 0, 1500, 2000]);
  });

  it('levels days by the quartiles of the days written', () => {
    const level = heatLevels([10, 20, 30, 40, 0]);
    expect([0, 10, 20, 30, 40, 41].map(level)).toEqual([0, 1, 1, 2, 3, 4]);
    expect(heatLevels([0, 0])(5)).toBe(0);
  });

  it('rounds the bar axis up to 1, 2 or 5 times a power of ten', () => {
    expect([0, 1234, 5000, 5001, 7].map(niceScaleMax)).toEqual([1, 2000, 5000, 10000, 10]);
  });

  it('lays out weeks from Monday with today in the last column', () => {
    const sunday = heatColumns(new Date(2026, 11, 20));
    expect(sunday).toHaveLength(53);
    expect(sunday[52][6].getDate()).toBe(20);
    const monday = heatColumns(new Date(2026, 11, 21));
    expect(monday[52][0].getDate()).toBe(21);
    expect(monday[0][0].getDay()).toBe(1);
  });

  it('works out the daily need from the deadline', () => {
    const now = new Date(2026, 4, 10, 15, 30);
    expect(dailyNeed(1500, '2026-05-10', 1000, now)).toEqual({ kind: 'need', perDay: 500, days: 1, remaining: 500 });
    expect(dailyNeed(1500, '2026-05-09', 1000, now)).toEqual({ kind: 'passed' });
    expect(dailyNeed(1500, '2026-05-09', 1500, now)).toEqual({ kind: 'reached' });
    expect(dailyNeed(0, '2026-05-19', 10, now)).toEqual({ kind: 'no-goal' });
    expect(dailyNeed(1000, '', 10, now)).toEqual({ kind: 'none' });
    expect(dailyNeed(1000, '2026-05-19', 10, now)).toEqual({ kind: 'need', perDay: 99, days: 10, remaining: 990 });
  });
});
