// The Timeline's layout: track columns and rows of events sharing a date.
import { translate } from '../i18n/i18n';

export const DEFAULT_TRACK = 'Main story';
export const TIMELINE_COLOURS = ['#3c7cc0', '#c2475a', '#3f8f6b', '#c7773b', '#8e6fbf', '#d0a62a', '#6b7280'];

export interface TimelineEvent {
  id: string;
  title: string;
  date: string;
  time: string;
  description: string;
  color: string;
  track: string;
  document: string | null;
  characters: string[];
}

/** The shown name of an event's track: the empty track is the translated default. */
export const trackName = (track: string) => track || translate(DEFAULT_TRACK);

/** The track as stored: typing the default's shown name means the default. */
export const storedTrack = (typed: string) => (typed.trim() === translate(DEFAULT_TRACK) ? '' : typed);

export function trackColumns(events: TimelineEvent[], filter: string): string[] {
  if (filter) return [filter];
  const names = [...new Set(events.map((e) => trackName(e.track)))];
  return names.length ? names : [translate(DEFAULT_TRACK)];
}

export function shownEvents(events: TimelineEvent[], track: string, character: string): TimelineEvent[] {
  return events.filter((e) => (!track || trackName(e.track) === track) && (!character || e.characters.includes(character)));
}

/** Consecutive events whose dates agree once trimmed and lower-cased share a row. */
export function timelineRows(events: TimelineEvent[]): { date: string; events: TimelineEvent[] }[] {
  const rows: { date: string; key: string; events: TimelineEvent[] }[] = [];
  for (const event of events) {
    const key = event.date.trim().toLowerCase();
    const last = rows[rows.length - 1];
    if (last && last.key === key) last.events.push(event);
    else rows.push({ date: event.date, key, events: [event] });
  }
  return rows;
}
