import { describe, expect, it } from 'vitest';
import { attachmentDisplaySize, pictureType, resizedTo } from './attachmentModel';

describe('image attachments', () => {
  it.each([
    [{ name: 'scan.JPG', type: '' }, 'image/jpeg'],
    [{ name: 'notes.pdf', type: 'application/pdf' }, null],
    [{ name: 'mystery', type: '' }, null],
    [{ name: 'map.webp', type: 'image/webp' }, 'image/webp'],
  ])('%j has the picture type %j', (file, type) => expect(pictureType(file)).toBe(type));

  it.each([
    [{ width: 240, height: 180 }, { width: 100, height: 50 }, true, { width: 200, height: 100 }],
    [{ width: 240, height: 180 }, { width: 3000, height: 1000 }, true, { width: 600, height: 200 }],
    [{ width: 800, height: 600 }, undefined, false, { width: 600, height: 450 }],
  ])('stored %j, natural %j, fit %j in a 600 px column shows %j', (stored, natural, fit, shown) => {
    expect(attachmentDisplaySize(stored, natural, { width: 600, height: 5000 }, fit)).toEqual(shown);
  });

  it('keeps a dragged width within 40 to 800 px', () => {
    expect(resizedTo(20, 2)).toEqual({ width: 40, height: 20 });
    expect(resizedTo(2000, 2)).toEqual({ width: 800, height: 400 });
  });
});
