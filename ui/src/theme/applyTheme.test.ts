// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import type { PreferencesDto } from '../api/types';
import { applyTheme, resolveTheme, wallpaperImageStyle } from './applyTheme';
import type { LoadedWallpaper } from './wallpaper';

const wallpaper: LoadedWallpaper = {
  url: 'blob:page/1',
  palette: { mode: 'dark', base: '#203040', accent: '#c04020', swatches: [] },
};

const prefs = (theme: string, blur_px = 0): PreferencesDto =>
  ({
    general: { theme },
    appearance: { wallpaper: { file: 'w.jpg', visibility: 0.8, panel_opacity: 0.5, blur_px } },
  }) as unknown as PreferencesDto;

afterEach(() => {
  document.documentElement.removeAttribute('style');
  document.getElementById('wm-wallpaper')?.remove();
});

describe('resolveTheme', () => {
  it.each([
    ['light', null, true, 'light', false],
    ['dark', null, false, 'dark', false],
    ['system', null, true, 'dark', false],
    ['system', null, false, 'light', false],
    ['auto', null, true, 'dark', false],
    ['bogus', null, false, 'light', false],
    ['auto', wallpaper, false, 'dark', true],
    ['light', wallpaper, true, 'light', false],
  ] as const)('%s with wallpaper %j, system dark %s', (theme, paper, dark, mode, derived) => {
    const result = resolveTheme(theme, paper, dark);
    expect(result.mode).toBe(mode);
    expect(result.vars !== null).toBe(derived);
  });
});

describe('wallpaperImageStyle', () => {
  it.each([
    [0, 'none', '0px'],
    [10, 'blur(10px)', '-20px'],
  ])('blur %d', (blur, filter, inset) => {
    expect(wallpaperImageStyle(blur)).toEqual({ filter, inset });
  });
});

describe('applyTheme', () => {
  it('puts the wallpaper layer first in the body and makes the panels translucent', () => {
    document.documentElement.style.setProperty('--bg-panel', '#f2efe9');
    document.body.append(document.createElement('main'));
    applyTheme(prefs('light', 10), wallpaper);
    const root = document.documentElement;
    expect(root.dataset.theme).toBe('light');
    expect(root.dataset.wallpaper).toBe('on');
    expect(root.style.getPropertyValue('--bg-window')).toBe('transparent');
    const layer = document.body.firstElementChild as HTMLElement;
    expect(layer.id).toBe('wm-wallpaper');
    expect(layer.getAttribute('aria-hidden')).toBe('true');
    const image = layer.querySelector<HTMLElement>('.wm-wallpaper-image')!;
    expect(image.style.filter).toBe('blur(10px)');

    applyTheme(prefs('light'), null);
    expect(document.getElementById('wm-wallpaper')).toBeNull();
    expect(root.hasAttribute('data-wallpaper')).toBe(false);
    expect(root.style.getPropertyValue('--bg-window')).toBe('');
  });

  it('sets the derived palette for auto with a wallpaper', () => {
    applyTheme(prefs('auto'), wallpaper);
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(document.documentElement.style.getPropertyValue('--accent')).toMatch(/^#[0-9a-f]{6}$/);
  });
});
