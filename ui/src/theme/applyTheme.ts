// Puts the theme and the wallpaper layer on the document root.
import type { PreferencesDto } from '../api/types';
import { hexToRgba } from './color';
import { cssStringLiteral } from './cssString';
import { paletteToCssVars, THEME_VARIABLES, WALLPAPER_PANEL_VARIABLES } from './themeVars';
import { loadWallpaper, type LoadedWallpaper } from './wallpaper';

export function systemPrefersDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches;
}

/** The value of data-theme and, for "auto" with a wallpaper, its derived variables. */
export function resolveTheme(
  theme: string | undefined,
  wallpaper: LoadedWallpaper | null,
  prefersDark: boolean,
): { mode: 'light' | 'dark'; vars: Record<string, string> | null } {
  if (theme === 'auto' && wallpaper) {
    return { mode: wallpaper.palette.mode, vars: paletteToCssVars(wallpaper.palette) };
  }
  if (theme === 'light' || theme === 'dark') return { mode: theme, vars: null };
  return { mode: prefersDark ? 'dark' : 'light', vars: null };
}

export function wallpaperImageStyle(blurPx: number): { filter: string; inset: string } {
  return blurPx
    ? { filter: `blur(${blurPx}px)`, inset: `${-2 * blurPx}px` }
    : { filter: 'none', inset: '0px' };
}

export function applyTheme(prefs: PreferencesDto | null, wallpaper: LoadedWallpaper | null): void {
  const root = document.documentElement;
  for (const name of THEME_VARIABLES) root.style.removeProperty(name);
  root.style.removeProperty('--bg-editor');
  root.style.removeProperty('--bg-window');

  const { mode, vars } = resolveTheme(prefs?.general?.theme, wallpaper, systemPrefersDark());
  root.setAttribute('data-theme', mode);
  if (vars) for (const [name, value] of Object.entries(vars)) root.style.setProperty(name, value);

  if (!wallpaper) {
    document.getElementById('wm-wallpaper')?.remove();
    root.removeAttribute('data-wallpaper');
    return;
  }

  const settings = prefs?.appearance?.wallpaper;
  const opacity = settings?.panel_opacity ?? 0.82;
  const visibility = settings?.visibility ?? 0.8;
  const blur = settings?.blur_px ?? 0;
  const computed = getComputedStyle(root);
  const read = (name: string) => computed.getPropertyValue(name).trim();
  const windowColor = read('--bg-window');
  const elevated = read('--bg-elevated');
  // The editor surface takes the colour of the raised surfaces.
  for (const name of WALLPAPER_PANEL_VARIABLES) {
    const source = name === '--bg-editor' ? elevated : read(name);
    root.style.setProperty(name, hexToRgba(source, opacity));
  }
  root.style.setProperty('--bg-window', 'transparent');
  root.setAttribute('data-wallpaper', 'on');

  let layer = document.getElementById('wm-wallpaper');
  if (!layer) {
    layer = document.createElement('div');
    layer.id = 'wm-wallpaper';
    layer.setAttribute('aria-hidden', 'true');
    const image = document.createElement('div');
    image.className = 'wm-wallpaper-image';
    const tint = document.createElement('div');
    tint.className = 'wm-wallpaper-tint';
    layer.append(image, tint);
    document.body.insertBefore(layer, document.body.firstChild);
  }
  const image = layer.querySelector<HTMLElement>('.wm-wallpaper-image')!;
  const tint = layer.querySelector<HTMLElement>('.wm-wallpaper-tint')!;
  image.style.backgroundImage = `url(${cssStringLiteral(wallpaper.url)})`;
  const style = wallpaperImageStyle(blur);
  image.style.filter = style.filter;
  image.style.inset = style.inset;
  tint.style.background = hexToRgba(windowColor, 1 - visibility);
}

export async function applyAppearance(prefs: PreferencesDto | null): Promise<void> {
  const file = prefs?.appearance?.wallpaper?.file ?? '';
  let wallpaper: LoadedWallpaper | null = null;
  if (file) {
    try {
      wallpaper = await loadWallpaper(file);
    } catch {
      wallpaper = null;
    }
  }
  applyTheme(prefs, wallpaper);
}
