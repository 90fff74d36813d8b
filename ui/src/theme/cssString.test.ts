import { describe, expect, it } from 'vitest';
import { cssStringLiteral } from './cssString';

describe('cssStringLiteral', () => {
  it.each([
    ['Start writing…', '"Start writing…"'],
    ['say "hi"', '"say \\"hi\\""'],
    ['back\\slash', '"back\\\\slash"'],
    // A line break must not turn into CSS's "\n", which reads as a plain n.
    ['two\nlines', '"two\\a lines"'],
    ['tab\there', '"tab\\9 here"'],
    ['"; } body { display: none', '"\\"; } body { display: none"'],
  ])('%j', (text, expected) => {
    expect(cssStringLiteral(text)).toBe(expected);
  });
});
