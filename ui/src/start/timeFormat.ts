import { currentLanguage, translate } from '../i18n/i18n';

export function deviceLabel(name: string | null | undefined): string {
  return name ? name : translate('another computer');
}

export function cloudFolderLabel(provider: string | null | undefined): string | null {
  switch (provider) {
    case 'onedrive':
      return translate('OneDrive folder');
    case 'google_drive':
      return translate('Google Drive folder');
    case 'dropbox':
      return translate('Dropbox folder');
    case 'icloud':
      return translate('iCloud Drive folder');
    default:
      return null;
  }
}

function parseTime(time: string | null | undefined): Date | null {
  if (!time) return null;
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function relativeTime(time: string | null | undefined, now: Date = new Date()): string {
  const date = parseTime(time);
  if (!date) return '—';
  const s = Math.round((date.getTime() - now.getTime()) / 1000);
  const format = new Intl.RelativeTimeFormat(currentLanguage(), { numeric: 'auto' });
  const size = Math.abs(s);
  if (size < 60) return format.format(s, 'second');
  if (size < 3600) return format.format(Math.round(s / 60), 'minute');
  if (size < 86400) return format.format(Math.round(s / 3600), 'hour');
  return format.format(Math.round(s / 86400), 'day');
}

export function formatDateTime(time: string | null | undefined): string {
  const date = parseTime(time);
  if (!date) return '—';
  return new Intl.DateTimeFormat(currentLanguage(), { dateStyle: 'medium', timeStyle: 'short' }).format(date);
}

export function formatRecentTime(time: string | null | undefined, now: Date = new Date()): string {
  const date = parseTime(time);
  if (!date) return '—';
  const age = now.getTime() - date.getTime();
  const locale = currentLanguage();
  if (age < 24 * 3600 * 1000) {
    return new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' }).format(date);
  }
  if (age < 7 * 24 * 3600 * 1000) {
    return new Intl.DateTimeFormat(locale, { weekday: 'short', hour: '2-digit', minute: '2-digit' }).format(date);
  }
  return new Intl.DateTimeFormat(locale, { year: 'numeric', month: 'short', day: 'numeric' }).format(date);
}
