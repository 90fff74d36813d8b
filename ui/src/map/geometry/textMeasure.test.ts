import { describe, expect, it } from 'vitest';
import { wrapText } from './textMeasure';

// Without a canvas to measure with (as here), a character is 6 units wide.
const FONT = '400 14px sans-serif';

describe('wrapText', () => {
  it.each([
    ['breaks at spaces', 'the storm passed', 60, Infinity, ['the storm', 'passed']],
    ['cuts a word longer than a line', 'abcdefghijkl', 30, Infinity, ['abcde', 'fghij', 'kl']],
    ['starts a line at each new line', 'one\ntwo three', 200, Infinity, ['one', 'two three']],
    ['stops at the lines there is room for', 'a b c d e f', 6, 3, ['a', 'b', 'c']],
    ['keeps an empty text as one empty line', '', 100, Infinity, ['']],
  ])('%s', (_, text, width, max, lines) => {
    expect(wrapText(text, width, FONT, max)).toEqual(lines);
  });

  it('answers a text asked again from what it measured the first time', () => {
    expect(wrapText('the storm passed', 60, FONT)).toBe(wrapText('the storm passed', 60, FONT));
  });
});
