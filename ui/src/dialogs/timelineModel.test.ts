import { describe, expect, it } from 'vitest';
import { shownEvents, storedTrack, timelineRows, trackColumns, type TimelineEvent } from './timelineModel';

const event = (id: string, date: string, track = '', characters: string[] = []): TimelineEvent => ({
  id, title: id, date, time: '', description: '', color: '', track, document: null, characters,
});

describe('timeline layout', () => {
  it('puts neighbouring events of one date in one row, whatever their case and spaces', () => {
    expect(timelineRows([event('a', 'Day 3'), event('b', ' day 3 '), event('c', 'Day 4'), event('d', 'Day 3')]).map((r) => r.events.map((e) => e.id))).toEqual([
      ['a', 'b'],
      ['c'],
      ['d'],
    ]);
  });

  it('names tracks, filters them and stores the default as empty', () => {
    const events = [event('a', '1'), event('b', '2', 'Villain', ['x']), event('c', '3', 'Main story')];
    expect(trackColumns(events, '')).toEqual(['Main story', 'Villain']);
    expect(trackColumns([], '')).toEqual(['Main story']);
    expect(shownEvents(events, 'Main story', '').map((e) => e.id)).toEqual(['a', 'c']);
    expect(shownEvents(events, '', 'x').map((e) => e.id)).toEqual(['b']);
    expect([storedTrack(' Main story '), storedTrack('Villain')]).toEqual(['', 'Villain']);
  });
});
