import { translate } from '../i18n/i18n';

export const ILLEGAL_NAME_CHARS = ['\\', '/', ':', '*', '?', '"', '<', '>', '|'];
export const MAX_NAME_LENGTH = 120;

/** The message for a project name, or "" when it is acceptable. */
export function projectNameMessage(name: string): string {
  const trimmed = name.trim();
  if (!trimmed) return translate('Name cannot be empty.');
  // Counted in UTF-16 code units, as the field counts them.
  if (trimmed.length > MAX_NAME_LENGTH) return translate('Name is too long (max 120 characters).');
  if (ILLEGAL_NAME_CHARS.some((ch) => trimmed.includes(ch))) {
    return translate('Name contains illegal characters (\\ / : * ? " < > |).');
  }
  return '';
}

export function folderMessage(folder: string): string {
  return folder.trim() ? '' : translate('Please choose a directory.');
}
