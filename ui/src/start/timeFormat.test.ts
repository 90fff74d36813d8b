import { afterEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../i18n/i18n';
import { cloudFolderLabel, deviceLabel, formatRecentTime, relativeTime } from './timeFormat';

const NOW = new Date('2026-05-14T12:00:00Z');
const ago = (seconds: number) => new Date(NOW.getTime() - seconds * 1000).toISOString();

afterEach(() => setLanguage('en'));

describe('relativeTime', () => {
  it.each([
    ['en', null, '—'],
    ['en', 'not a time', '—'],
    ['en', ago(59), '59 seconds ago'],
    ['en', ago(60), '1 minute ago'],
    ['en', ago(3599), '60 minutes ago'],
    ['en', ago(3600), '1 hour ago'],
    ['en', ago(86400), 'yesterday'],
    ['en', ago(-2 * 86400), 'in 2 days'],
    ['es', ago(86400), 'ayer'],
    ['es', ago(120), 'hace 2 minutos'],
  ])('%s %s', (language, time, expected) => {
    setLanguage(language);
    expect(relativeTime(time, NOW)).toBe(expected);
  });
});

describe('formatRecentTime', () => {
  it('gives a dash for an unreadable time and shorter forms for recent ones', () => {
    expect(formatRecentTime('yesterday', NOW)).toBe('—');
    expect(formatRecentTime(ago(3600), NOW)).toMatch(/^\d\d:\d\d(\s[AP]M)?$/);
    expect(formatRecentTime(ago(-3600), NOW)).toMatch(/^\d\d:\d\d(\s[AP]M)?$/);
    expect(formatRecentTime(ago(3 * 86400), NOW)).toMatch(/^[A-Z][a-z]{2} \d\d:\d\d(\s[AP]M)?$/);
    expect(formatRecentTime(ago(30 * 86400), NOW)).toMatch(/^[A-Z][a-z]{2} \d{1,2}, 2026$/);
  });
});

describe('labels', () => {
  it.each([
    [deviceLabel(''), 'another computer'],
    [deviceLabel(undefined), 'another computer'],
    [deviceLabel('Desk'), 'Desk'],
    [cloudFolderLabel('google_drive'), 'Google Drive folder'],
    [cloudFolderLabel('box'), null],
  ])('%j', (got, expected) => {
    expect(got).toBe(expected);
  });
});
