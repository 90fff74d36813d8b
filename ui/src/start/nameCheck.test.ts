import { describe, expect, it } from 'vitest';
import { folderMessage, projectNameMessage } from './nameCheck';

describe('projectNameMessage', () => {
  it.each([
    ['My Novel', ''],
    ['  padded  ', ''],
    ['a'.repeat(120), ''],
    ['  ' + 'a'.repeat(120) + '  ', ''],
    ['a'.repeat(121), 'Name is too long (max 120 characters).'],
    // Counted in UTF-16 code units: 61 emoji are 122 units.
    ['😀'.repeat(61), 'Name is too long (max 120 characters).'],
    ['', 'Name cannot be empty.'],
    ['   \t ', 'Name cannot be empty.'],
    ['Part: One', 'Name contains illegal characters (\\ / : * ? " < > |).'],
    ['Why?', 'Name contains illegal characters (\\ / : * ? " < > |).'],
    ...['\\', '/', '*', '"', '<', '>', '|'].map((ch) => [
      `a${ch}b`,
      'Name contains illegal characters (\\ / : * ? " < > |).',
    ]),
  ])('%j', (name, expected) => {
    expect(projectNameMessage(name)).toBe(expected);
  });
});

describe('folderMessage', () => {
  it.each([
    ['', 'Please choose a directory.'],
    ['  ', 'Please choose a directory.'],
    ['/home/me', ''],
  ])('%j', (folder, expected) => {
    expect(folderMessage(folder)).toBe(expected);
  });
});
