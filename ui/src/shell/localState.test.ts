// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { readFlag, readNumber, readRecord, writeFlag } from './localState';

afterEach(() => localStorage.clear());

const isPoint = (v: unknown): v is { x: number } => typeof v === 'object' && v !== null && typeof (v as { x: unknown }).x === 'number';

describe('local view state', () => {
  it.each([
    [null, 220],
    ['300', 300],
    ['300.5', 300.5],
    ['  ', 220],
    ['12px', 220],
    ['5000', 220],
    ['-1', 220],
    ['1e3', 220],
  ])('number %j', (stored, expected) => {
    if (stored !== null) localStorage.setItem('wm.binder.width', stored);
    expect(readNumber('wm.binder.width', 220, 0, 1000)).toBe(expected);
  });

  it.each([
    ['1', true],
    ['0', false],
    ['true', true],
    [null, true],
  ])('flag %j', (stored, expected) => {
    if (stored !== null) localStorage.setItem('wm.binder.open', stored);
    expect(readFlag('wm.binder.open', true)).toBe(expected);
  });

  it('writes flags as 1 and 0', () => {
    writeFlag('wm.a', false);
    expect(localStorage.getItem('wm.a')).toBe('0');
  });

  it.each([
    ['{"x": 3}', { x: 3 }],
    ['{"x": "3"}', { x: 0 }],
    ['{not json', { x: 0 }],
  ])('record %j', (stored, expected) => {
    localStorage.setItem('wm.rec', stored);
    expect(readRecord('wm.rec', { x: 0 }, isPoint)).toEqual(expected);
  });
});
