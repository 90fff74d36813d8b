import { describe, expect, it } from 'vitest';
import { adjustForContrast, contrastRatio, parseHex, rgbToHsl } from './color';
import { DEFAULT_PALETTE, paletteFromPixels } from './palette';
import { paletteToCssVars, THEME_VARIABLES } from './themeVars';

type Pixel = [number, number, number, number?];

/** 6,400 pixels: each entry repeated its count times, in order. */
function image(parts: [Pixel, number][]): Uint8ClampedArray {
  const data = new Uint8ClampedArray(6400 * 4);
  let i = 0;
  for (const [[r, g, b, a = 255], count] of parts) {
    for (let k = 0; k < count; k++, i += 4) data.set([r, g, b, a], i);
  }
  expect(i).toBe(data.length);
  return data;
}

describe('paletteFromPixels', () => {
  it('gives the default palette when no pixel is mostly opaque', () => {
    expect(paletteFromPixels(image([[[200, 10, 10, 127], 6400]]))).toEqual(DEFAULT_PALETTE);
  });

  it('keeps the base as accent for a grey picture', () => {
    const palette = paletteFromPixels(image([[[128, 128, 128], 6400]]));
    expect(palette).toEqual({ mode: 'light', base: '#808080', accent: '#808080', swatches: ['#808080'] });
  });

  it.each([
    // (0,0,0) to (56,0,0) is exactly 56 apart: two clusters.
    [[56, 0, 0] as Pixel, 2],
    // (0,0,0) to (55,10,0) is about 55.9 apart: one cluster.
    [[55, 10, 0] as Pixel, 1],
  ])('clusters colours closer than 56 (%j)', (other, clusters) => {
    const palette = paletteFromPixels(image([[[0, 0, 0], 4000], [other, 2400]]));
    expect(palette.swatches).toHaveLength(clusters);
    expect(palette.mode).toBe('dark');
  });

  it('never takes an accent from a cluster under half a percent', () => {
    const palette = paletteFromPixels(image([[[230, 20, 20], 31], [[200, 200, 200], 6369]]));
    expect(palette.accent).toBe(palette.base);
    const larger = paletteFromPixels(image([[[230, 20, 20], 40], [[200, 200, 200], 6360]]));
    expect(larger.accent).toBe('#e61414');
  });

  it('orders swatches by size, at most six', () => {
    const colours: Pixel[] = [[0, 0, 0], [255, 255, 255], [255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 255, 0], [0, 255, 255]];
    const counts = [400, 2000, 1200, 1000, 800, 600, 400];
    const palette = paletteFromPixels(image(colours.map((c, i) => [c, counts[i]])));
    expect(palette.swatches).toEqual(['#ffffff', '#ff0000', '#00ff00', '#0000ff', '#ffff00', '#000000']);
    expect(palette.base).toBe('#ffffff');
  });
});

describe('adjustForContrast', () => {
  const light = { r: 250, g: 248, b: 244 };
  const dark = { r: 24, g: 22, b: 20 };
  it.each([
    [0, 0, 0.42, light, true],
    [30, 0.7, 0.42, light, true],
    [200, 0.35, 0.6, dark, false],
    [60, 0.7, 0.6, dark, false],
  ])('reaches 4.5 from hue %d', (h, s, l, against, darken) => {
    const colour = parseHex(adjustForContrast(h, s, l, against, darken))!;
    expect(contrastRatio(colour, against)).toBeGreaterThanOrEqual(4.45);
  });

  it('stops at the first step that is enough', () => {
    const hex = adjustForContrast(0, 0, 0.7, light, true);
    const l = rgbToHsl(parseHex(hex)!).l;
    const oneStepBack = { r: (l + 0.02) * 255, g: (l + 0.02) * 255, b: (l + 0.02) * 255 };
    expect(contrastRatio(oneStepBack, light)).toBeLessThan(4.5);
  });
});

describe('paletteToCssVars', () => {
  it('derives all 26 variables with a readable primary in both modes', () => {
    for (const mode of ['light', 'dark'] as const) {
      const vars = paletteToCssVars({ mode, base: '#3a5f7d', accent: '#c0392b', swatches: [] });
      expect(Object.keys(vars)).toEqual([...THEME_VARIABLES]);
      const primary = parseHex(vars['--accent'])!;
      const against = mode === 'light' ? { r: 250, g: 248, b: 244 } : { r: 24, g: 22, b: 20 };
      expect(contrastRatio(primary, against)).toBeGreaterThanOrEqual(4.45);
      expect(vars['--bg-button-primary']).toBe(vars['--accent']);
    }
  });

  it('uses the base hue at saturation 0.3 for a grey accent', () => {
    const vars = paletteToCssVars({ mode: 'light', base: '#3a5f7d', accent: '#808080', swatches: [] });
    const accent = rgbToHsl(parseHex(vars['--bg-sidebar-active'])!);
    expect(accent.h).toBeCloseTo(rgbToHsl(parseHex('#3a5f7d')!).h, -1);
    expect(accent.s).toBeCloseTo(0.18, 1);
  });

  it('falls back to the default colours for unreadable ones', () => {
    expect(paletteToCssVars({ mode: 'light', base: 'nope', accent: '', swatches: [] })).toEqual(
      paletteToCssVars({ mode: 'light', base: '#ece9e2', accent: '#6b5b3e', swatches: [] }),
    );
  });
});
