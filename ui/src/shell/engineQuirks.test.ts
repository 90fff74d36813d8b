// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { markPaintSkipping } from './engineQuirks';

describe('markPaintSkipping', () => {
  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36', true],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/120.0.0.0 Safari/537.36', true],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', false],
  ])('%s skips paint: %s', (agent, skips) => {
    const root = document.createElement('div');
    root.dataset.paintSkipping = '';
    markPaintSkipping(root, agent);
    expect('paintSkipping' in root.dataset).toBe(skips);
  });
});
